#include "graph/store.h"

#include <tuple>

#include "core/constants.h"
#include "core/error_handler.h"
#include "graph/graph_file.h"

namespace torv {

void store_object(Torv& t) {
  const std::string& drive = t.config.data_drive;
  if (t.run.object_count == 0) {
    // Already open: the object goes to the file open. Nothing to delete, or
    // the file open during recovery or EDIT: the deleting is passed over.
    const auto open = attempt(t, Place::starting_temp_graph, [&] {
      t.pc.files.hold_file(drive + temp_graph_name);
      t.pc.files.open_text(files::output, drive + temp_graph_name, FileMode::output);
    });
    if (!open)
      std::ignore = attempt(t, Place::deleting_previous_session,
                            [&] { t.pc.files.delete_file(drive + previous_graph_name); });
  }
  attempt_or_end(t, Place::writing_temp_graph, [&] {
    write_object(t);
    t.pc.files.commit_file(files::output);
  });
}

bool take_editing_folder(Torv& t) {
  const std::string& drive = t.config.data_drive;
  return !attempt(t, Place::checking_temp_graph, [&] {
    t.pc.files.check_not_held(drive + temp_graph_name);
    t.pc.files.check_not_held(drive + previous_graph_name);
    t.pc.files.hold_folder_of(drive + temp_graph_name);
  });
}

}  // namespace torv
