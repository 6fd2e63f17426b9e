#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project (C++, CMake, shell, Python) names its licence in its first
# line, or its second after a shebang. Lists each file that does not, and how to mend it.
#   tests/licence/spdx.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
cd "$root"
want='SPDX-License-Identifier: GPL-3.0-or-later'

# The files git knows or would add (a new file counts before it is committed); without git,
# everything outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard)
else
    mapfile -d '' files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -printf '%P\0')
fi

bad=0
for f in "${files[@]}"; do
    [[ -f $f ]] || continue
    case ${f##*/} in
        *.cpp | *.hpp | *.h | *.cc) mark='//' ;;
        *.py | *.sh | *.cmake | CMakeLists.txt) mark='#' ;;
        *.*) continue ;;
        *) head -c 2 -- "$f" | grep -q '^#!' || continue; mark='#' ;;  # a script without a suffix
    esac
    first=$(head -n 2 -- "$f")
    line1=${first%%$'\n'*}
    if [[ $line1 == '#!'* ]]; then line=$(sed -n 2p -- "$f"); where="second line, after the shebang"
    else line=$line1; where="first line"; fi
    if [[ $line != "$mark $want" ]]; then
        echo "$f: no licence line. Put this as its $where:" >&2
        echo "    $mark $want" >&2
        bad=1
    fi
done
((bad == 0)) && echo "every source file says it is $want"
exit $bad
