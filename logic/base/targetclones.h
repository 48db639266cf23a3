// KAVELO_TARGET_CLONES(...): a function built once per named processor feature and once for any
// processor, the version picked when the program starts. That choice runs before ThreadSanitizer's
// runtime is ready and crashes it, so a build under that sanitizer keeps the plain version alone.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define KAVELO_TARGET_CLONES(...)
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KAVELO_TARGET_CLONES(...)
#endif
#endif
#ifndef KAVELO_TARGET_CLONES
#define KAVELO_TARGET_CLONES(...) [[gnu::target_clones(__VA_ARGS__)]]
#endif
