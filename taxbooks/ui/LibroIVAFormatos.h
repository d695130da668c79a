#pragma once
// The VAT book's formats: their list, the editor of one format, and the screens of the firm's own
// codes that some columns print.

#include <QtGlobal>

// "ABM Formatos Libro IVA".
void AbrirLibroIVAABM();
// modo 1 a new format, 0 the format of that id; mrOk when it was saved.
int AbrirLibroIVAEditarFormato(int modo, qint64 idFormato);
// "Libro de IVA - Campos Personalizados": the three own-code screens.
void AbrirLibroIVACustomFieldsPpal();
void AbrirLibroIVATiposCustom();
void AbrirLibroIvaCodCondIVACustom();
void AbrirLibroIvaTiposDocCustom();
