#pragma once

// The start of the program before its data module: the splash on screen, painted at once so that
// it shows while the database opens, and the program's title, which the task bar and the window
// manager show for every window of the program.
void showSplashAndTitle();
