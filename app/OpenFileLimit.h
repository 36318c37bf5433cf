#pragma once

// The process's budget of open files (descriptors: files, sockets, pipes).
// A tight limit (`ulimit -n`) must not stop the game: the soft limit is raised
// as far as the hard limit allows, and what cannot fit in what is left is
// left out with a warning instead of failing half-way through the run.
namespace open_file_limit {

// Raises the soft limit to the hard limit; a refusal leaves it as it was.
void Raise();

// The soft limit in force.
long Limit();

// How many descriptor numbers below the limit are free now, counted up to
// `enough` (so a limit of millions costs no more than `enough` look-ups).
long Free(long enough);

}  // namespace open_file_limit
