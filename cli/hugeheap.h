// Transparent huge pages for the heap of a command-line process.
#pragma once

// Listings hold thousands of puzzles, and on fresh memory every 4 KiB page costs a fault: a
// fifth of a listing's time. Keeping what is freed also spares a batch's workers: a thread's heap
// that shrank and grew again on every puzzle would remap memory under the one lock of the
// process's address space, a dozen times a puzzle, and stall the other workers. Called first
// thing in main; does nothing where the C library or the system has no such pages.
void UseHugePagesForTheHeap();
