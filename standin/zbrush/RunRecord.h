#pragma once

// The run log of the stand-in programs: each appends one line to the file named by
// the environment setting QVGOZ_STANDIN_RUN_LOG, made of its own file name and its
// arguments, separated by tabs. Without the setting nothing is recorded.
void RecordRun(int argc, char** argv);
