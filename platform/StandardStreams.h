#pragma once

// Opens /dev/null on each of standard input, output and error that is
// closed, so that no file the program opens later takes its number: a board
// file read as the keyboard, or messages written into a chip image. Call
// first thing in main, before anything else is opened.
void OpenClosedStandardStreams();
