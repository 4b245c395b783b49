// The temporary graph file keeps its promise: every object whose W has
// completed is on the disk, so a session killed at any moment loses at most
// the object being placed, and the next run recovers the rest.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/key_steps.h"
#include "tests/support/test_machine.h"

namespace torv::test {
namespace {

TEST(TemporaryGraphFile, EveryObjectWrittenBeforeAKillIsRecovered) {
  const std::string editor = open_editor() + choose_tool(EditorTool::lines);
  TestMachine reference;
  ASSERT_EQ(reference.run(editor + written_lines(1, 4)), 3);
  const std::string four_objects = reference.read_file("TORVT.GRF");
  ASSERT_EQ(std::count(four_objects.begin(), four_objects.end(), '\n'), 4 * 3);

  // The session stops in the placement dialog of its fifth figure, and is
  // killed there from this process.
  TestMachine m;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t session = fork();
  ASSERT_GE(session, 0);
  if (session == 0) {
    m.on_hook("placing", [&](EmulatedPc&) {
      (void)!write(ready[1], "!", 1);
      for (;;) pause();
    });
    m.run(editor + written_lines(1, 4) + pick() + move_to({0, 0}, {50, 0}) + pick() + finish_figure() + hook("placing") +
          place_and_write() + written_lines(6, 7));
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(kill(session, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(session, &status, 0), session);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(m.read_file("TORVT.GRF"), four_objects);

  EXPECT_EQ(m.run(open_editor() + type_answer("Y")), 3);
  EXPECT_EQ(m.read_file("TORVT.GRF"), four_objects);
  EXPECT_EQ(m.state().run.object_count, 4);
}

}  // namespace
}  // namespace torv::test
