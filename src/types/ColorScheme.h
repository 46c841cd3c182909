#pragma once
// Light or dark: what the system shows and what the panel draws with.

enum class ColorScheme { light, dark };
