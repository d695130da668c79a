#pragma once
// Print forms: the ".frm" file that lays out a printed document, the one form loaded in the
// process, the catalogue of print variables the fill routines set and the renderer reads, and the
// "Forms.ini" index that names the forms of a forms folder.
//
// A form is one fixed record, read and written whole. Integers are little-endian; a short text is a
// length byte and that many Windows-1252 characters. Positions are report pixels at zoom 100.
// Older versions ("V1", "V2") are converted in place; the current one is "V21".
//
// The form buffer and the catalogue are process-wide and unlocked: one print is loaded, filled and
// rendered at a time, on the user-interface thread.

#include "qmkString.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>

// ---- The file ------------------------------------------------------------------------------------

inline constexpr int kTamanioFormularioV1 = 244270;
inline constexpr int kTamanioFormularioV2 = 304452;
inline constexpr int kTamanioFormulario = 305472; // V21
inline constexpr int kCantCamposFormulario = 512;
inline constexpr int kCantElementosFormulario = 255; // boxes, pictures, image fields

struct TEncabezadoFormulario {
    QString version;
    quint8 tamanioPapel = 0; // Windows paper code
    quint16 ancho = 0;
    quint16 alto = 0;
    quint8 orientacion = 0; // 0 portrait, 1 landscape
    quint8 renglonesPorHoja = 0;
    quint8 anchoDescripcion = 0;
    quint8 multiHoja = 0;
};

// A field slot (a fixed text or a variable) or an image field (barcode or QR code).
struct TCampoFormulario {
    QString texto;
    qint32 top = 0;
    qint32 left = 0;
    qint32 alto = 0;
    qint32 ancho = 0;
    QString fuente;
    qint32 tamanio = 0; // points
    quint32 color = 0; // 0x00BBGGRR
    quint8 estilo = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    quint8 charset = 0;

    // Empty when its text holds nothing but blanks.
    bool Vacio() const;
};

struct TCajaFormulario {
    QString nombre;
    qint32 top = 0;
    qint32 left = 0;
    qint32 alto = 0;
    qint32 ancho = 0;
    qint32 grosor = 0;
    quint32 relleno = 0xFFFFFF;
};

struct TImagenFormulario {
    QString nombre;
    qint32 top = 0;
    qint32 left = 0;
    qint32 alto = 0;
    qint32 ancho = 0;
};

// The loaded form as it was read (zero-filled when nothing is loaded).
const QByteArray& BufferFormulario();
TEncabezadoFormulario EncabezadoFormulario();
TCampoFormulario CampoFormulario(int indice); // 0 .. 511
TCampoFormulario ImagenCampoFormulario(int indice); // 0 .. 254
TCajaFormulario CajaFormulario(int indice); // 0 .. 254
TImagenFormulario ImagenFormulario(int indice); // 0 .. 254

// The file of that name, or, when it does not exist, the one in the same folder whose name differs
// only in letter case (forms copied from Windows keep their mixed case). The name itself when
// neither exists.
QString ResolverArchivoFormulario(const QString& archivo);

// Loads the form into the buffer; false (with the message) when the file cannot be opened or is
// shorter than a whole form, which then goes through ConvierteFormularioV1.
bool LeerArchivoFormulario(const QString& archivo);
// In place, through a temporary file, so that a failed write leaves the old form whole.
void ConvierteFormularioV1(const QString& archivo);
void ConvierteFormularioV2(const QString& archivo);

// ---- The variable catalogue -----------------------------------------------------------------------

enum class TCategoriaVariable : quint8 {
    Emisor,
    Comprobante,
    Renglon,
    Totales,
    Divisa,
    Cliente,
    Transporte,
    Cartas,
    ChequePropio,
    TarjetaCredito,
    Sueldos,
    RenglonSueldos,
    ValoresGenericos,
    RenglonesValoresGenericosA,
    RenglonesValoresGenericosB,
    RenglonesValoresGenericosC,
    EtiquetasEmpresas,
    EtiquetasArticulos,
    SinCategoria
};

enum class TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };

inline constexpr int kCantValoresVariable = 128;
inline constexpr int kCantVariablesFormulario = 1024;

struct TVariableFormulario {
    TCategoriaVariable Categoria = TCategoriaVariable::SinCategoria;
    QString NombreVar;
    TTipoDato TipoDato = tdTexto;
    quint8 LargoFVar = 0;
    TAlignment Justificado = TAlignment::taLeftJustify;
    // Line variables keep line n in ValorVar[n - 1]; every other variable uses ValorVar[0].
    std::array<QString, kCantValoresVariable> ValorVar;
};

// Whether variables of the category hold one value per document line.
bool EsCategoriaRenglon(TCategoriaVariable categoria);

// The whole catalogue in table order.
const std::array<TVariableFormulario, kCantVariablesFormulario>& CatalogoVariablesFormulario();

// The first entry of exactly that name (case-sensitive), values included; false when none.
bool GetVariableFormulario(const QString& nombre, TVariableFormulario& variable);
// Formats the value by the entry's type and width and stores it; the name is matched without
// regard to letter case. Line variables store it in line 1 .. 128 (another line stores nothing),
// the others ignore the line. False when no entry has that name.
bool SetVariableFormulario(const QString& nombre, int renglon, const QVariant& valor, quint8 decimales);
void LimpiaValoresFormulario();
// One blank in that line of every line variable.
void BlanqueaRenglonFormulario(int renglon);

// ---- Queries on the loaded form -----------------------------------------------------------------------

bool FormularioUsaVariable(const QString& nombre);
bool FormularioUsaNotaComprobante();
bool FormularioUsaFechaVto();
// The line pitch: the tallest field slot or image field that names a line variable.
int GetAltoRenglonFormulario();
// The lines the form will print: the most non-empty values among its line fields (0 .. 128).
int GetMaxRenglonesFormulario();
// Pages for those lines at the form's rows per page; 0 when the form has no rows per page.
int GetCantHojasFormulario();

// ---- Forms.ini ---------------------------------------------------------------------------------------

// The Forms.ini the readers below use (the loaders set it to the chosen folder's).
extern QString NomArchFormsINI;

// Paper type n's display name from the "Forms.ini" of that folder (empty when missing); returns n.
quint8 GetNombreTipoPapelINI(const QString& carpeta, QString& nombre, quint8 tipoPapel);
// The form file name (value + ".frm", lower case; empty when the key is missing or its value would
// lead outside the forms folder) and whether that file exists relative to the current folder.
bool GetFormINI(quint8 tipoPapel, const QString& nombreTipo, QString& archivo);
bool GetCartaINI(int carta, QString& archivo);
bool GetEtiquetaINI(int etiqueta, QString& archivo);
bool GetAFIPFormINI(const QString& clave, QString& archivo);
