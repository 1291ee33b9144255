// The words of a test run: the page's test-mode query (its seed, fps, key,
// option and frames) and the Windows frame run's command line, as the
// headless renderer takes them on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/headless-run/run_options.h"

// The options of words such as {"--seed", "1", "--key", "0:space"}, or
// nothing with the reason in error.
std::optional<RunOptions> ParseTestRunOptions(const std::vector<std::string>& words,
                                              std::string* error);
