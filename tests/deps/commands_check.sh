#!/usr/bin/env bash
# Checks that every external command the given test scripts and test sources
# start comes from a package that scripts/install-deps installs (or one those
# packages depend on) or from the base system (Debian's essential and
# required packages). Shell scripts are read for the words in command
# position; C++ sources for the commands handed to popen, system and
# QProcess. A folder stands for its shell scripts and C++ sources; the
# installer itself is left out, as it runs before anything is installed.
# Prints one line per command that fails and answers 1, 0 when all pass.
# Usage: commands_check.sh INSTALL-DEPS FILE-OR-FOLDER...
set -uo pipefail
deps_script=$1
shift

# The package list of install-deps: the words of its packages=( ... ) array.
listed=$(sed -n '/^packages=(/,/^)/p' "$deps_script" | sed 's/#.*//; s/packages=(//; s/)//' | tr -s ' \t' '\n\n' |
         grep -v '^$')
[ -n "$listed" ] || { echo "commands-check: no package list in $deps_script"; exit 1; }

# The commands a shell script starts: the first word of each simple command,
# after assignments and the wrappers env, exec, command, taskset and nohup.
# Quoted text is dropped except the command substitutions in it; words with a
# "/" or a "$" name the project's own programs and are left to their tests.
shell_commands() {
    perl -e '
        local $/; my $text = <>;
        $text =~ s/<<-?\s*([\x27"]?)(\w+)\1[^\n]*\n.*?\n\s*\2\n/\n/gs;    # here documents
        $text =~ s/(^|\s)#[^\n]*//g;                                       # comments
        $text =~ s/\x27[^\x27]*\x27/ Q /g;                                 # single quotes
        $text =~ s/\$\(\((?:[^()]|\([^()]*\))*\)\)/ Q /g;                    # arithmetic
        my $sub = qr/(?<!\\)\$(\((?:[^()]++|(?-1))*\))/;                      # command substitutions
        while ($text =~ $sub) { my $in = substr($1, 1, -1); $text =~ s/$sub/ Q /; $text .= "\n$in\n" }
        $text =~ s/"(?:[^"\\]|\\.)*"/ Q /gs;                                 # double quotes
        $text =~ s/\\\n/ /g;                                               # continued lines
        $text =~ s/\b\w+=\([^)]*\)/ /g;                                     # array assignments
        $text =~ s/^\s*[\w|*.?-]+\)//mg;                                     # case labels
        my %functions = map { $_ => 1 } ($text =~ m/^\s*(?:function\s+)?([\w-]+)\s*\(\)/mg);
        my %keywords = map { $_ => 1 } qw(if then else elif fi for while until do done case esac in
                                          function time select ! { } [[ ]] [ ] ( ) ;;);
        my %wrappers = map { $_ => 1 } qw(exec command taskset nohup);
        for my $part (split /(?:\$\(|`|\|\||&&|[;|&(){}\n])/, $text) {
            my @words = split " ", $part;
            while (@words) {
                my $w = shift @words;
                last if $w eq "for" || $w eq "select" || $w eq "case";
                next if $w =~ /^\w+=/ || $keywords{$w} || $w eq "Q";
                if ($w eq "env") { shift @words while @words && ($words[0] =~ /^-/ || $words[0] =~ /=/) && ($words[0] ne "-u" || shift @words); print "env\n"; next }
                if ($wrappers{$w}) { print "$w\n" unless $w eq "command"; shift @words while @words && $words[0] =~ /^-|^\d[\d,-]*$/; next }
                last if $w =~ m{[/\$"<>=\\*\[\]]} || $w =~ /\)$/ || $w !~ /^[A-Za-z_][\w.+-]*$/ || $functions{$w};
                print "$w\n";
                last;
            }
        }' "$1"
}

# The commands a C++ test source starts through popen, system or QProcess.
source_commands() {
    perl -ne '
        print "$2\n" while /(?:popen|system|execute)\(\s*(?:QStringLiteral\()?"(command -v )?([A-Za-z][\w.+-]*)/g;
        print "$1\n" while /\bcommand\s*=\s*"([A-Za-z][\w.+-]*)[ "]/g;' "$@"
}

files=()
for arg in "$@"; do
    if [ -d "$arg" ]; then
        while IFS= read -r -d '' file; do
            case "$file" in
                *.sh | *.cpp | *.h) files+=("$file") ;;
                *) [ -x "$file" ] && head -n1 "$file" | grep -q '^#!.*\<\(ba\)\?sh\>' && files+=("$file") ;;
            esac
        done < <(find "$arg" -type f -print0 | sort -z)
    else
        files+=("$arg")
    fi
done

sources=()
scripts=()
for file in "${files[@]}"; do
    [ "$file" -ef "$deps_script" ] && continue
    case "$file" in
        *.cpp | *.h) sources+=("$file") ;;
        *) scripts+=("$file") ;;
    esac
done
commands=$({
    for file in "${scripts[@]}"; do shell_commands "$file"; done
    [ ${#sources[@]} -eq 0 ] || source_commands "${sources[@]}"
} | sort -u)

# Packages that count: the listed ones with what they depend on (as
# installed here), and every essential or required package.
allowed=$(dpkg-query -W -f='${Package}\t${Essential}\t${Priority}\t${Depends}, ${Pre-Depends}\n' 2>/dev/null |
    awk -F '\t' -v listed="$listed" '
        BEGIN { n = split(listed, l, "\n"); for (i = 1; i <= n; i++) { want[l[i]] = 1; queue[++q] = l[i] } }
        {
            pkg = $1; sub(/:.*/, "", pkg)
            if ($2 == "yes" || $3 == "required") print pkg
            deps[pkg] = $4
        }
        END {
            for (i = 1; i <= q; i++) {
                p = queue[i]; print p
                m = split(deps[p], d, /[,|]/)
                for (j = 1; j <= m; j++) {
                    name = d[j]; sub(/^ */, "", name); sub(/[ :(].*/, "", name)
                    if (name != "" && (name in deps) && !(name in want)) { want[name] = 1; queue[++q] = name }
                }
            }
        }' | sort -u)

# Where each command lives, and which package holds that file: one dpkg
# look-up for all of them (each file by its name, its target, and its other
# name on a merged /usr).
declare -A where
for name in $commands; do
    kind=$(type -t "$name")
    [ "$kind" = builtin ] || [ "$kind" = keyword ] && continue
    where[$name]=$(type -P "$name")
done
candidates=()
for path in "${where[@]}"; do
    [ -n "$path" ] && candidates+=("$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path")
done
declare -A package
if [ ${#candidates[@]} -gt 0 ]; then
    while IFS= read -r line; do
        package[${line#*: }]=${line%%[:,]*}
    done < <(dpkg-query -S "${candidates[@]}" 2>/dev/null)
fi
owner() {
    local candidate
    for candidate in "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr$1"; do
        [ -n "${package[$candidate]:-}" ] && { echo "${package[$candidate]}"; return; }
    done
}

failures=0
for name in "${!where[@]}"; do
    path=${where[$name]}
    if [ -z "$path" ]; then
        echo "commands-check: $name is not installed"
        failures=$((failures + 1))
        continue
    fi
    pkg=$(owner "$path")
    if [ -z "$pkg" ] || ! grep -qxF "$pkg" <<< "$allowed"; then
        echo "commands-check: $name ($path, package ${pkg:-none}) is installed neither by install-deps nor by the base system"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "commands-check: $(wc -w <<< "$commands") commands checked"
[ "$failures" -eq 0 ]
