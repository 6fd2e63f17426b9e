// SPDX-License-Identifier: GPL-3.0-or-later
// Before the first frame, every name each screen declares is looked for in the layout of its
// frame, so a broken layout stops the start with one line naming the file, the screen and the
// name, rather than a handler failing in front of the child.
#pragma once
#include <string>
#include <vector>

namespace eng {
class Layout;
}

namespace vocales {

class Main;

// The names a screen's code looks up: a single name found anywhere on the screen, or a dot path
// from the screen's top level (as Main::get takes them).
using Names = std::vector<std::string>;

// Whether `name` resolves on the instances the layout puts on absolute frame `frame`.
bool layoutHas(const eng::Layout& layout, int frame, const std::string& name);
// Throws AssetError for the first declared name missing from its screen's layout.
void checkScreenNames(Main& m, const eng::Layout& layout);

}  // namespace vocales
