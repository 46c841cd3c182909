#pragma once
// The image editor's three single-letter keys, as the shortcut matcher names them.

enum class ImageEditShortcutAction { keyO, keyE, keyF };
