#pragma once
// The platform's native alert: a titled message with one button, drawn by the phone over the game.
//
// Headless runs have no phone to draw it: the alert is written to the trace ("alert" records) and
// to the engine log, and stays open until someone presses its button (`Press`, from a test or the
// window) or another alert takes its place — the one it replaces completes first. Completion is
// reported on the main loop, from the call that closed it.

#include <functional>
#include <string>
#include <string_view>

namespace redoubt::sdk::NativeAlert {

/// Opens an alert; `completed` runs once, when it closes. Returns its id (never 0).
int Show(std::string_view title, std::string_view message, std::string_view button,
         std::function<void()> completed = {});
/// True while an alert is open.
bool IsOpen();
/// The open alert's title and message ("" when none is open).
const std::string& Title();
const std::string& Message();
/// Presses the open alert's button: it closes and reports completion. Nothing when none is open.
void Press();
/// Alerts opened since the last reset.
int ShownCount();

}  // namespace redoubt::sdk::NativeAlert
