# Sourced by the generation timings: $work, a private folder on disk (not in memory) removed on
# exit, holding the HOME and XDG_CACHE_HOME of the runs, so that the snapshot goes where a
# user's run puts it, yet out of the user's own cache.
work=$(mktemp -d -p /var/tmp)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
unset KAVELO_SNAPSHOT
export HOME="$work/home" XDG_CACHE_HOME="$work/cache"
mkdir -m 700 "$HOME"
