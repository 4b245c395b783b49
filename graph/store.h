#pragma once
// Adding the current object to the temporary graph file TORVT.GRF on the
// data drive. The first object after a main menu choice (object_count 0)
// starts a fresh file, open as file 1 for the rest of the session, and
// deletes the previous session's TORVX.GRF; when file 1 is already open
// the object goes to it, and a TORVX.GRF that is missing or open (during
// recovery or EDIT's rewrite) is simply kept.
//
// The file is held (an advisory lock) from its making until the session
// ends, so that another torv in the same folder leaves it alone.
//
// The record is on the disk itself (written, flushed and synced) when
// store_object returns, so a crash or a power failure at any moment loses
// at most the object being placed. A failure to write is fatal.
//
// Callers: the placement dialog (W), F4 FILE, EDIT and the recovery of a
// previous session.

#include "core/torv.h"

namespace torv {

inline constexpr const char* temp_graph_name = "TORVT.GRF";
inline constexpr const char* previous_graph_name = "TORVX.GRF";

void store_object(Torv& t);

// Whether this run may take the temporary graph file: no other torv holds
// it or the previous session's file it rewrites, and a file can be made
// under its name. When not, the reason waits for the next title's message
// row (the main menu's) and the answer is false.
bool temp_graph_free(Torv& t);

}  // namespace torv
