// Transparent huge pages for the heap of a command-line process.
#pragma once

// Listings hold thousands of puzzles, and on fresh memory every 4 KiB page costs a fault: a
// fifth of a listing's time. Called first thing in main; does nothing where the C library or
// the system has no such pages.
void UseHugePagesForTheHeap();
