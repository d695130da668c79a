#pragma once
// "Datos Generales de Contabilidad": the own company's accounting settings (levels of the chart,
// code mask, next entry number, default accounts, the automatic-entries switches, the active fiscal
// year); and "Datos del Ejercicio", its fiscal years one at a time.

// Shown modally; the answer is the modal result (mrOk when closed with "Salir").
int AbrirContabDatos();
// Shown modally; mrOk after "&Aceptar [F2]", mrCancel after "&Cancelar".
int AbrirContabEjerciciosABM();
