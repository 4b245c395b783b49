#include "graph/store.h"

#include <tuple>

#include "core/constants.h"
#include "core/error_handler.h"
#include "graph/graph_file.h"

namespace torv {

void store_object(Torv& t) {
  const std::string& drive = t.config.data_drive;
  if (t.run.object_count == 0) {
    // Already open or nothing to delete: go on with the writing all the same.
    std::ignore = attempt(t, Place::starting_temp_graph, [&] {
      t.pc.files.open_text(files::output, drive + temp_graph_name, FileMode::output);
      t.pc.files.delete_file(drive + previous_graph_name);
    });
  }
  attempt_or_end(t, Place::writing_temp_graph, [&] {
    write_object(t);
    t.pc.files.commit_file(files::output);
  });
}

}  // namespace torv
