// The command line as the application library receives it: UTF-8 texts, one per argument after
// the program name.
#pragma once

#include <string>
#include <vector>

// UTF-8 of a zero-terminated UTF-16 text. Absent, empty or invalid input (an unpaired surrogate)
// gives an empty string; invalid input never turns into replacement characters.
std::string WideToUtf8(const wchar_t* text);

// The process's command line, split by the system's rules, without the program name. Empty when
// the command line cannot be split.
std::vector<std::string> CollectCommandLineArgs();
