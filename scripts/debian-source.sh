# Sourced by the scripts that cross-build a library for Windows from Debian's own source package
# (scripts/windows-qt.sh, scripts/windows-harfbuzz.sh).
#
#   qv_debian_source WORK PACKAGE VERSION
#
# downloads the source package PACKAGE=VERSION into WORK/src (the .dsc, the original tarball and
# Debian's changes), through an apt state of its own in WORK/apt whose deb-src lines are made from
# the machine's own bookworm deb sources (one-line or deb822 form): the system's apt sources, lists
# and cache stay as they are.
qv_debian_source() {
  local work="$1" package="$2" version="$3"
  mkdir -p "$work"/{apt/lists/partial,apt/cache/archives/partial,apt/parts,src}
  {
    grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/^deb /deb-src /' || true
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'BEGIN{RS="";FS="\n"} /Types:[^\n]*deb/ {u="";s="";c=""
             for(i=1;i<=NF;i++){ if($i~/^URIs:/)u=$i; if($i~/^Suites:/)s=$i; if($i~/^Components:/)c=$i }
             sub(/^URIs: */,"",u); sub(/^Suites: */,"",s); sub(/^Components: */,"",c)
             n=split(s,S," "); for(k=1;k<=n;k++) print "deb-src " u " " S[k] " " c }' "$f"
    done
  } | grep -E ' bookworm(-security)? ' | sort -u >"$work/apt/src.list"
  local apt_own=(-o Dir::Etc::SourceList="$work/apt/src.list" -o Dir::Etc::SourceParts="$work/apt/parts"
                 -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
  apt-get "${apt_own[@]}" update -qq
  (cd "$work/src" && apt-get "${apt_own[@]}" source --download-only "$package=$version")
}
