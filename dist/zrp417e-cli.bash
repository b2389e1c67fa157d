# bash completion for zrp417e-cli.
# The commands, their options and the values some options take come from the
# program itself (zrp417e-cli --completion-data), so a new command or option
# needs no change here. Everything else completes as file names; --port also
# offers the serial devices.

# Candidates for the word being completed, given in full; bash replaces only
# the part after the last word-break character ('=' or ':'), so that much is
# cut from each.
_zrp417e_cli_reply() {
  local cur=$1 cut=0 i c
  shift
  for ((i = ${#cur} - 1; i >= 0; i--)); do
    c=${cur:i:1}
    if [[ $c == [=:] && $COMP_WORDBREAKS == *"$c"* ]]; then
      cut=$((i + 1))
      break
    fi
  done
  local word
  for word in "$@"; do
    [[ $word == "$cur"* ]] && COMPREPLY+=("${word:cut}")
  done
}

# File names (and folders) starting with a prefix, after an optional lead
# ("--out=") that is kept.
_zrp417e_cli_files() {
  local lead=$1 prefix=$2 f
  local -a files=()
  while IFS= read -r f; do files+=("$lead$f"); done < <(compgen -f -- "$prefix")
  compopt -o filenames 2>/dev/null
  _zrp417e_cli_reply "$lead$prefix" "${files[@]}"
}

# Values of an option of a kind ("" for file names).
_zrp417e_cli_values() {
  local prog=$1 kind=$2 lead=$3 prefix=$4 v
  local -a values=()
  case $kind in
    device | model | band | zone)
      while IFS= read -r v; do values+=("$lead$v"); done < <("$prog" --completion-data "$kind" 2>/dev/null)
      _zrp417e_cli_reply "$lead$prefix" "${values[@]}"
      # A device may also be a link or pseudo-terminal anywhere.
      [[ $kind == device ]] && _zrp417e_cli_files "$lead" "$prefix"
      ;;
    *) _zrp417e_cli_files "$lead" "$prefix" ;;
  esac
}

_zrp417e_cli() {
  COMPREPLY=()
  # The words up to the cursor, split on blanks only ('=' and ':' belong to
  # the word here).
  local line=${COMP_LINE:0:COMP_POINT}
  local -a words
  read -ra words <<<"$line"
  [[ $line == *[[:blank:]] || ${#words[@]} -eq 0 ]] && words+=("")
  local n=${#words[@]} cur=${words[-1]}
  local prog=${words[0]/#\~/$HOME}
  [[ $prog == */* ]] || prog=$(type -P "$prog") || return 0

  local data
  data=$("$prog" --completion-data 2>/dev/null) || return 0
  local -a lines
  mapfile -t lines <<<"$data"

  if ((n == 2)); then
    local -a commands=()
    local l
    for l in "${lines[@]:1}"; do commands+=("${l%% *}"); done
    if [[ $cur == -* ]]; then
      local -a top
      read -ra top <<<"${lines[0]}"
      _zrp417e_cli_reply "$cur" "${top[@]:1}"
    else
      _zrp417e_cli_reply "$cur" "${commands[@]}"
    fi
    return 0
  fi

  local command=${words[1]} spec="" l
  for l in "${lines[@]:1}"; do
    [[ ${l%% *} == "$command" ]] && spec=$l && break
  done
  local -a options=()
  read -ra options <<<"$spec"
  options=("${options[@]:1}")

  # After "--" every word is a file name.
  local i
  for ((i = 2; i < n - 1; i++)); do
    if [[ ${words[i]} == -- ]]; then
      _zrp417e_cli_files "" "$cur"
      return 0
    fi
  done

  # The kind of value an option takes, or nothing when it takes none.
  local o kind prev=${words[n - 2]}
  if [[ $cur == -*=* ]]; then
    for o in "${options[@]}"; do
      if [[ $o == *=* && ${o%%=*} == "${cur%%=*}" ]]; then
        _zrp417e_cli_values "$prog" "${o#*=}" "${cur%%=*}=" "${cur#*=}"
        return 0
      fi
    done
    return 0
  fi
  for o in "${options[@]}"; do
    if [[ $o == *=* && ${o%%=*} == "$prev" ]]; then
      _zrp417e_cli_values "$prog" "${o#*=}" "" "$cur"
      return 0
    fi
  done

  if [[ $cur == -* ]]; then
    local -a names=()
    for o in "${options[@]}"; do names+=("${o%%=*}"); done
    _zrp417e_cli_reply "$cur" "${names[@]}"
    return 0
  fi
  _zrp417e_cli_files "" "$cur"
}

complete -F _zrp417e_cli zrp417e-cli
