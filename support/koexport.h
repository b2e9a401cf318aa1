// Marks the classes and functions that one deliverable offers to the others.
// Everything else stays hidden inside its shared library.
#pragma once

#define KO_EXPORT __attribute__((visibility("default")))
