#pragma once

#include <QString>

#include "manager/main_window.h"

namespace hangar {

// Runs the window's start-up, saving a picture of its splash window as "splash.png", then selects
// each of the seven pages in turn (the management page through its button, so that the list is
// built), waits for its web page to load, and saves a picture of the window as
// "<index>-<caption>.png" in `folder`. Nobody is there to answer a message box, so each one is
// closed as it comes up (Cancel, No) and its text printed. Prints the folder; returns the process's
// exit code.
int RunScreenshotTour(MainWindow& window, const QString& folder);

}  // namespace hangar
