#pragma once
// Brings every print form of the active own company to the current file version: the general
// forms folder's and those of each point of sale that is not deleted.

void ActualizaFormulariosImpresion();
