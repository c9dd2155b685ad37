// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_files.h"

#include <system_error>

namespace korvane {

std::optional<InputFile> InputNamedBy(const std::filesystem::path& output, const std::vector<InputFile>& inputs)
{
    for (const InputFile& input : inputs) {
        std::error_code unknown;
        if (std::filesystem::equivalent(output, input.file, unknown))
            return input;
    }
    return std::nullopt;
}

}  // namespace korvane
