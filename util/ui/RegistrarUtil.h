#pragma once
// The utility library's own fillers: the slots of the widget-free utility units that the screens
// library of the same subsystem answers (sounds, the compression progress form, the about box).

void RegistrarUtil();
