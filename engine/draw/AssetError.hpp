// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>

namespace eng {

// Thrown while loading art or layout: the message names the file.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace eng
