#pragma once
// Whether an open or save dialog of the application is on screen, so that the shell's key, click and
// auto-close handling stands back while the user works in it. Main thread.

class FilePanelVisibility
{
public:
    static bool hasVisibleFilePanel();
};
