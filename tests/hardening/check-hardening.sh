#!/usr/bin/env bash
# Reads a built program with readelf and fails unless it carries the hardening the build asks
# for: a position-independent executable with an interpreter, RELRO made read-only at start-up
# (GNU_RELRO and BIND_NOW), stack canaries (__stack_chk_fail), fortified libc calls, and the
# IBT/SHSTK property of -fcf-protection.
#
# Usage: check-hardening.sh PROGRAM [CONFIG] [COMPILE_COMMANDS] [CXX]
#   CONFIG            build type; fortification is only expected with optimisation
#   COMPILE_COMMANDS  the build's compile_commands.json, looked at when the program makes no
#                     call that fortification could rewrite
#   CXX               the compiler that linked the program, asked where its start files are
# Exits 0 when everything is in place, 1 when anything is missing, 77 when readelf is missing.
set -uo pipefail

program=${1:?usage: check-hardening.sh PROGRAM [CONFIG] [COMPILE_COMMANDS] [CXX]}
config=${2:-}
database=${3:-}
compiler=${4:-c++}

if ! command -v readelf >/dev/null; then
    echo "SKIPPED: readelf not found (Debian package binutils)"
    exit 77
fi
[ -f "$program" ] || { echo "FAIL no such program: $program"; exit 1; }

failures=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
note() { echo "     $*"; }

header=$(readelf -hW "$program")
segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")
imports=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)
notes=$(readelf -nW "$program")

# Position-independent executable: type DYN, and an interpreter (a shared library has none).
if grep -Eq 'Type:[[:space:]]+DYN' <<<"$header" && grep -q 'INTERP' <<<"$segments"; then
    pass "PIE: ELF type DYN with a program interpreter"
else
    fail "PIE: expected ELF type DYN with an INTERP segment; found $(grep 'Type:' <<<"$header" | tr -s ' ')"
fi

if grep -q 'GNU_RELRO' <<<"$segments"; then
    pass "RELRO: GNU_RELRO segment"
else
    fail "RELRO: no GNU_RELRO segment"
fi

if grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*[[:space:]]NOW([[:space:]]|$)' <<<"$dynamic"; then
    pass "BIND_NOW: all symbols bound at start-up, so RELRO covers the GOT"
else
    fail "BIND_NOW: neither FLAGS BIND_NOW nor FLAGS_1 NOW in the dynamic section"
fi

if grep -qx '__stack_chk_fail' <<<"$imports"; then
    pass "stack protector: calls __stack_chk_fail"
else
    fail "stack protector: no reference to __stack_chk_fail"
fi

# Fortification rewrites a libc call into its __*_chk variant where the compiler knows the size
# of the destination. A program whose every such call has a size known only at run time has
# none, and no trace of _FORTIFY_SOURCE stays in the binary; then the compile commands that
# built it are the evidence.
case "$config" in
    Release|RelWithDebInfo|MinSizeRel)
        fortified=$(grep -E '^__[a-z0-9_]+_chk$' <<<"$imports" | tr '\n' ' ')
        if [ -n "$fortified" ]; then
            pass "FORTIFY_SOURCE: fortified calls ${fortified% }"
        elif [ -z "$database" ] || [ ! -f "$database" ]; then
            fail "FORTIFY_SOURCE: no __*_chk call and no compile database to look at instead"
        else
            note "FORTIFY_SOURCE: the program imports no __*_chk function; of the calls fortification"
            note "  could rewrite it imports only: $(grep -xE 'mem(cpy|move|set)|stp(n?)cpy|str(n?cpy|n?cat)|v?(f|s|sn)?printf|read|recv|getcwd|realpath' <<<"$imports" | tr '\n' ' ')"
            note "  (sizes known only at run time), so the compile commands are checked instead"
            verdict=$(python3 - "$database" <<'PY'
import json, shlex, sys
entries = json.load(open(sys.argv[1]))
checked, missing = 0, []
for entry in entries:
    output = entry.get("output", "")
    if output.startswith("tests/") or "/tests/" in entry["file"]:
        continue  # the tests' own code is not part of the program
    words = entry.get("arguments") or shlex.split(entry["command"])
    fortify = [w for w in words if w.startswith(("-D_FORTIFY_SOURCE", "-U_FORTIFY_SOURCE"))]
    levels = [w for w in words if w.startswith("-O")]
    checked += 1
    if not fortify or fortify[-1] not in ("-D_FORTIFY_SOURCE=2", "-D_FORTIFY_SOURCE=3") \
            or not levels or levels[-1] == "-O0":
        missing.append(entry["file"])
print(f"{checked} {len(missing)} {' '.join(missing[:5])}")
PY
)
            read -r checked missing files <<<"$verdict"
            if [ "${checked:-0}" -gt 0 ] && [ "${missing:-1}" -eq 0 ]; then
                pass "FORTIFY_SOURCE: all $checked compile commands outside tests/ optimise and define _FORTIFY_SOURCE=2"
            else
                fail "FORTIFY_SOURCE: ${missing:-?} of ${checked:-?} compile commands outside tests/ lack optimisation or -D_FORTIFY_SOURCE=2: $files"
            fi
        fi
        ;;
    *)
        note "FORTIFY_SOURCE: not expected in a '${config:-unspecified}' build (needs optimisation)"
        ;;
esac

# -fcf-protection marks each object as IBT and SHSTK ready; the linker marks the program only
# when every object linked in is marked, the C library's start files included.
if grep -q 'x86 feature: IBT, SHSTK' <<<"$notes"; then
    pass "CET: property note 'x86 feature: IBT, SHSTK'"
else
    unmarked=()
    for start in Scrt1.o crti.o crtn.o crtbeginS.o crtendS.o; do
        file=$("$compiler" -print-file-name="$start" 2>/dev/null)
        if [ ! -f "$file" ] || ! readelf -nW "$file" | grep -q 'x86 feature: IBT, SHSTK'; then
            unmarked+=("$file")
        fi
    done
    if [ ${#unmarked[@]} -eq 0 ]; then
        fail "CET: no 'x86 feature: IBT, SHSTK' note, although the toolchain's start files carry it"
    else
        note "CET: no 'x86 feature: IBT, SHSTK' note: these start files of the toolchain lack the"
        note "  property, so no program linked with them can have it: ${unmarked[*]}"
        # What -fcf-protection still does to the program's own code: an ENDBR64 at the entry of
        # every function that can be reached indirectly, main among them.
        entry=$(objdump -d --no-show-raw-insn --disassemble=main "$program" 2>/dev/null |
                awk '/<main>:$/ { getline; print; exit }')
        if grep -q 'endbr64' <<<"$entry"; then
            pass "CET: the program's code is built with -fcf-protection (main starts with endbr64)"
        else
            fail "CET: main does not start with endbr64, so -fcf-protection is not in effect (${entry:-main not found})"
        fi
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures hardening check(s) failed for $program"
    exit 1
fi
echo "all hardening checks passed for $program"
