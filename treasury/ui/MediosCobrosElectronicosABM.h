#pragma once
// The editor of the own company's collection media. With modoABM the user creates, edits and
// deletes media; without it the user picks one. idMcElectronico receives the current row's id.
// The result is the modal result; 2 (cancel) when there is nothing to pick.

int AbrirMediosCobrosElectronicosABM(bool modoABM, int& idMcElectronico);
