// How the wine tests steer the stub engine and its probe application, and where both write what
// they were asked. Everything travels in environment variables, so the same stub serves the
// program started as a process and the window tested inside the test program.
//
// Record lines (one event per line, in order): "dpi N", "window-created visible=0|1",
// "create W H", "project assets=.. icu=.. app=.. entry=.. argc=N", "registrar NAME",
// "next-frame-callback", "force-redraw", "entry RC", "frame",
// "top-level class=NAME icon=0|1 title=TEXT" (before the first-frame callbacks run), "shown",
// "consume MSG RESULT",
// "reload-fonts", "sync-output-streams", "destroy", "failed controller|engine|view".
#pragma once

// File the stub appends its record to; no record when unset.
#define QSTUB_RECORD "QSTUB_RECORD"
// "controller": creation fails; "engine" / "view": the controller has no engine / no view.
#define QSTUB_FAIL "QSTUB_FAIL"
// "MSG=RESULT" (decimal): the top-level hook consumes that message and gives that result.
#define QSTUB_CONSUME "QSTUB_CONSUME"
// The DPI the stub reports for every monitor; unset: the system's.
#define QSTUB_DPI "QSTUB_DPI"
// "1": close the top-level window right after the first-frame callback ran.
#define QSTUB_CLOSE_AFTER_FRAME "QSTUB_CLOSE_AFTER_FRAME"
// File the probe application writes its arguments to: "argc N", then "arg HEX" per argument
// (the UTF-8 bytes in hexadecimal).
#define QSTUB_APP_ARGS "QSTUB_APP_ARGS"
