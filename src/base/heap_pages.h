#pragma once
// Where the skin pictures' memory comes from. Every new page costs a fault, and a start
// decodes a dozen pictures of up to 1.7 MB, most of which are freed again at once (a state
// picture is kept only in the tiles where it differs), so the heap keeps large blocks and
// hands a freed picture's pages to the next one, whichever thread freed them. What the heap
// holds free goes back to the system when a dialog's screen is freed.

namespace r36 {

// Large blocks from the heap instead of mappings of their own, and one heap for all
// threads; once, at the program's start, before any thread.
void SetUpHeap();

// Gives the heap's free pages back to the system.
void ReturnFreeHeapPages();

}  // namespace r36
