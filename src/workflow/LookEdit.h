#pragma once
// What follows when the user edits the look: which stores hear of it at once, past their short
// pause after a change the model made itself, and how the preview renders it. Every other change of
// the look still reaches the preset bar through the settings' look watch.

enum class LookEdit {
    // Corners, shadow, black and white, a colour taken from the extracted colours: one render at
    // full quality after the debounce.
    full,
    // Widths and units while they move: small renders, and one at full quality once they rest.
    interactive,
    // Frame swap, output format, a typed hex colour: the preset bar marks its slot modified at once,
    // then the full render.
    fullWithPresets,
    // Widths stepped by the wheel: the preset bar at once, then the renders of `interactive`.
    interactiveWithPresets,
    // A colour picked for one frame (colour well, colour slot), or for both: the preset bar and the
    // colour slots of that frame at once, then the full render.
    firstFrameColor,
    secondFrameColor,
    bothFrameColors,
};
