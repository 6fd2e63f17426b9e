#include "LetterStyle.hpp"

#include "Main.hpp"

namespace vocales {

void LetterStyles::attach() {}

}  // namespace vocales
