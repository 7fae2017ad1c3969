# shellcheck shell=bash
# Sourced by every script and test that needs a desktop: a virtual X display (Xvfb), a window
# manager (openbox), a session bus and the accessibility bus, each started on demand. Whatever it
# starts is stopped by its process id when the shell exits, latest first, by one cleanup that is
# registered here once; at_exit adds a step of the caller's own, run after everything is stopped.
# A busy machine can take long to start a server, so every wait is bounded generously and ends as
# soon as the thing is ready.

[ -z "${desktop_sourced:-}" ] || return 0
desktop_sourced=1
desktop_pids=()
desktop_exit_steps=()
xvfb_pid=
wm_pid=

desktop_cleanup() {
  local i step
  # Each is stopped on its own, so that one already gone does not keep the others running. A
  # negative id stands for a process group.
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    kill -- "${desktop_pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    wait "${desktop_pids[i]#-}" 2>/dev/null || true
  done
  desktop_pids=()
  for step in "${desktop_exit_steps[@]}"; do eval "$step" || true; done
  return 0
}
trap desktop_cleanup EXIT

# at_exit COMMAND ARGUMENT...: runs COMMAND with the arguments given now at exit, once every
# process started here has stopped. at_exit COMMAND alone runs it as a line of shell, expanded
# then.
at_exit() {
  local step=$1
  [ $# -eq 1 ] || printf -v step '%q ' "$@"
  desktop_exit_steps+=("$step")
}

# start_process [--group] LOG COMMAND...: runs COMMAND in the background, its output appended to
# LOG, sets started_pid and stops it at exit. With --group, COMMAND runs in a process group of its
# own, stopped whole, for a command that starts the program it waits for.
start_process() {
  local group=
  if [ "$1" = --group ]; then
    group=1
    shift
  fi
  local log=$1
  shift
  if [ -n "$group" ]; then
    setsid "$@" >>"$log" 2>&1 &
    desktop_pids+=("-$!")
  else
    "$@" >>"$log" 2>&1 &
    desktop_pids+=("$!")
  fi
  # shellcheck disable=SC2034 # read by the caller
  started_pid=$!
}

# stop_process PID: stops a process that start_process started, before the exit.
stop_process() {
  local pid=$1 i
  for i in "${!desktop_pids[@]}"; do
    if [ "${desktop_pids[i]#-}" = "$pid" ]; then
      kill -- "${desktop_pids[i]}" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      unset 'desktop_pids[i]'
      desktop_pids=("${desktop_pids[@]}")
      return 0
    fi
  done
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it succeeds, for at
# most SECONDS. On a time-out it says what it waited for and fails.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ $SECONDS -ge $deadline ]; then
      echo "waited ${seconds}s for $what, in vain" >&2
      return 1
    fi
    sleep 0.1
  done
}

# start_xvfb DIR [XVFB_OPTION...] starts Xvfb on a display it picks itself, so that several X
# servers on one machine never meet; it waits until the server accepts clients, sets xvfb_pid and
# exports DISPLAY. DIR receives its log.
start_xvfb() {
  local dir=$1
  shift
  # Xvfb writes the display's number to descriptor 3 once it accepts clients. The file is emptied
  # here first: a number left by an earlier run would otherwise pass for this server's until the
  # background shell gets round to truncating it.
  : >"$dir/display"
  Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  desktop_pids+=("$xvfb_pid")
  if ! wait_until 120 "Xvfb to accept clients" test -s "$dir/display"; then
    echo "Xvfb's log: $(cat "$dir/xvfb.log")" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
}

# start_openbox starts a window manager on $DISPLAY to frame windows as a desktop does; it sets
# wm_pid and waits until openbox manages the screen.
start_openbox() {
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  desktop_pids+=("$wm_pid")
  wait_until 120 "openbox to manage the screen" \
    eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# start_session_bus DIR starts a D-Bus session bus, as a login has one, with a runtime folder of its
# own in DIR, and exports their addresses once the bus accepts clients.
start_session_bus() {
  local dir=$1
  dbus-daemon --session --nofork --print-address=3 3>"$dir/session-bus" 2>"$dir/dbus.log" &
  desktop_pids+=("$!")
  if ! wait_until 120 "the session bus" test -s "$dir/session-bus"; then
    echo "dbus-daemon's log: $(cat "$dir/dbus.log")" >&2
    return 1
  fi
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/session-bus")
  XDG_RUNTIME_DIR=$dir/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
}

# start_accessibility_bus starts the accessibility bus (at-spi-bus-launcher) on the session bus,
# waits until the session bus names it, and turns Qt's AT-SPI bridge on in every Qt program started
# from here on.
start_accessibility_bus() {
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  desktop_pids+=("$!")
  # Asked of the session bus itself, so that the question does not start a second launcher.
  wait_until 120 "the accessibility bus" eval 'gdbus call --session --dest org.freedesktop.DBus \
    --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus \
    2>/dev/null | grep -q true'
}

# wait_for_window SECONDS [PID [NAME]]: waits until a visible window named NAME ("Form1" unless
# given) is on $DISPLAY and sets `window` to its id. With PID, it gives up at once when that process
# has ended, and then returns 2.
wait_for_window() {
  local seconds=$1 pid=${2:-} name=${3:-Form1}
  window=
  local deadline=$((SECONDS + seconds))
  while :; do
    window=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
    [ -z "$window" ] || return 0
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before its window \"$name\" appeared" >&2
      return 2
    fi
    if [ $SECONDS -ge $deadline ]; then
      echo "waited ${seconds}s for the window \"$name\", in vain" >&2
      return 1
    fi
    sleep 0.1
  done
}

# has_keyboard_focus WINDOW: whether WINDOW, a client's top-level window, has the keyboard focus.
has_keyboard_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# activate_window WINDOW: activates WINDOW as a click on it would and waits until it has the
# keyboard focus. Its program sees the focus come before any key typed from then on, which
# arrives after it; a key typed before may be lost. The window manager names the window active
# (what windowactivate --sync waits for) before the program has taken the focus.
activate_window() {
  xdotool windowactivate --sync "$1" &&
    wait_until 60 "the window $1 to have the keyboard focus" has_keyboard_focus "$1"
}

# clipboard_text: what the clipboard holds, if its owner hands it over within ten seconds.
clipboard_text() { timeout 10 xclip -o -selection clipboard 2>/dev/null; }
# clipboard_holds TEXT: whether the clipboard holds TEXT.
clipboard_holds() { [ "$(clipboard_text)" = "$1" ]; }
# clipboard_taken_from TEXT: whether the clipboard holds something other than TEXT.
clipboard_taken_from() {
  local text
  text=$(clipboard_text) && [ "$text" != "$1" ]
}

# copy_field: moves the keyboard focus back to the control before the one that has it, a field,
# whose whole text Shift+Tab selects, copies it with Ctrl+C and prints what the clipboard then
# holds. The clipboard is first xclip's, with a text of its own, so that the copy shows as the
# clipboard's new owner and text, even where the text is the one copied before; that xclip ends
# as the program takes the clipboard. Without a copy within the time, it says so and prints
# nothing.
copy_field() {
  local placeholder="nothing copied yet ($$ $RANDOM)"
  printf '%s' "$placeholder" | xclip -i -selection clipboard >/dev/null 2>&1
  wait_until 60 "xclip to hold the clipboard" clipboard_holds "$placeholder" || return 0
  xdotool key shift+Tab ctrl+c
  wait_until 60 "Ctrl+C to put the field's text on the clipboard" \
    clipboard_taken_from "$placeholder" || return 0
  clipboard_text || true
}

# frame_of WINDOW: the frame the window manager put around WINDOW, its parent, or WINDOW itself
# where it has none.
frame_of() {
  local parent
  parent=$(xwininfo -id "$1" -tree | awk '/Parent window id/ {print $4}')
  if [ "$parent" = "$(xwininfo -root | awk '/Window id/ {print $4}')" ]; then
    echo "$1"
  else
    echo "$parent"
  fi
}

# geometry_of WINDOW: WINDOW's place on the screen and size, as "X Y WIDTH HEIGHT".
geometry_of() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2}
         /Height:/ {h=$2} END {print x, y, w, h}'
}

# framed WINDOW: whether the window manager has framed WINDOW, which it announces in
# _NET_FRAME_EXTENTS.
framed() { [[ $(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) == *=* ]]; }
# has_icon WINDOW: whether WINDOW carries an icon of its own (_NET_WM_ICON). The calculator sets
# its icon once its window's first frame is on the screen.
has_icon() { [[ $(xprop -id "$1" -len 16 _NET_WM_ICON 2>/dev/null) == *=* ]]; }

# picture_of WINDOW: the pixels of WINDOW with its frame, as the screen shows them now.
picture_of() {
  local x y width height
  read -r x y width height < <(geometry_of "$(frame_of "$1")")
  import -window root -crop "${width}x${height}+${x}+${y}" +repage rgb:-
}
# picture_settled WINDOW FILE: whether the picture of WINDOW is the one in FILE, which it then
# replaces: called over and over, true once two pictures in a row are the same.
picture_settled() {
  local now=$2.new
  picture_of "$1" >"$now" || return 1
  if cmp -s "$now" "$2"; then
    rm -f "$now"
    return 0
  fi
  mv "$now" "$2"
  return 1
}

# wait_until_drawn SECONDS WINDOW SCRATCH_DIR: waits until the calculator's WINDOW is on the
# screen as its user sees it: framed by the window manager, its first frame drawn (has_icon), and
# its picture no longer changing, as the repaints that follow land: the window manager's title
# bar with the icon, the program's controls once it has the focus.
wait_until_drawn() {
  local seconds=$1 window=$2 picture=$3/picture.rgb status=0
  {
    wait_until "$seconds" "the window manager to frame the window $window" framed "$window" &&
      wait_until "$seconds" "the window $window to draw its first frame" has_icon "$window" &&
      wait_until "$seconds" "the picture of the window $window to settle" \
        picture_settled "$window" "$picture"
  } || status=$?
  rm -f "$picture"
  return $status
}

# take_screenshot FILE [WINDOW]: saves the screen, or WINDOW with the frame the window manager put
# around it, in FILE, in the format its extension names.
take_screenshot() {
  local file=$1 window=${2:-}
  if [ -z "$window" ]; then
    import -window root "$file"
    return
  fi
  local x y width height
  read -r x y width height < <(geometry_of "$(frame_of "$window")")
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$file"
}
