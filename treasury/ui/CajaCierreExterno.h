#pragma once
// A fiscal printer's Z closing made outside the program, recorded by hand (kind 80) so that the tax
// books see it: a sequence of small dialogs.

void RegistrarCierreZExterno();
