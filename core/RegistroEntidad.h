#pragma once
// The workstation's settings per own company, branch and point of sale, kept under the program's
// key (ZtWinReg): key Ent_<company> with its branches Suc_<branch> and points of sale
// PtoVta_<point of sale>. Keys are created lazily with their defaults; creating never overwrites a
// value that is already there, so what the user changed survives every start.
//
// A key that does not exist reads as 0, false or empty text, and the setters leave it alone. Without
// the program's ZtWinReg every routine does nothing and answers those empty values. The values of a
// point of sale are always those of the active own company.

#include "qmkRConj.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace GanchosRegistroEntidad {
// Fills the list with the code of every document type (documents data layer). Empty: no type is
// known, so a point of sale's key gets no per-type printing values at creation.
extern std::function<bool(std::array<quint8, 255>& lista)> listaTiposComprobantes;
// The printable document types (documents data layer). Empty: none.
extern std::function<Conjunto256()> tiposImprimibles;
} // namespace GanchosRegistroEntidad

// Where the defaults put the forms, the certificate and the PDF copies: the program's folder, or
// the user's data folder when the program's folder cannot be written; with its closing separator.
QString CarpetaPorDefectoPuesto();
QString CarpetaPorDefectoPuesto(const QString& carpetaPrograma, const QString& carpetaDatos);

// ---- Creation ----

void RegCreaClaveEntidad(qint64 idEntidad);
void RegCreaClaveSucursal(int idSucursal, qint64 idEntidad);
void RegCreaClavePtoVta(int idPtoVta, qint64 idEntidad);
// The workstation's keys for the active own company and branch and every point of sale of that
// company that is not deleted (with their numbering). Nothing without the central data module.
void InicConfigPuesto();
// Moves the points of sale kept below the active branch (older layout) to the company key.
void MigraRegistroPtosVta();

// ---- Branch values (an id of 0 means the active company or branch) ----

int RegGetDefaultIdPtoVta(int idSucursal = 0, qint64 idEntidad = 0);
int RegGetDefaultIdPtoVtaFacturacionGral(int idSucursal = 0, qint64 idEntidad = 0);
int RegGetDefaultIdPtoVtaFacturacionGralServicios(int idSucursal = 0, qint64 idEntidad = 0);
int RegGetDefaultIdPtoVtaFacturacionFEx(int idSucursal = 0, qint64 idEntidad = 0);
int RegGetDefaultIdPtoVtaRemitos(int idSucursal = 0, qint64 idEntidad = 0);
int RegGetDefaultIdPtoVtaRecibosX(int idSucursal = 0, qint64 idEntidad = 0);
int RegGetDefaultIdPtoVtaProyectos(int idSucursal = 0, qint64 idEntidad = 0);
void RegSetDefaultIdPtoVta(int idSucursal, int valor, qint64 idEntidad = 0);
void RegSetDefaultIdPtoVtaFacturacionGral(int idSucursal, int valor, qint64 idEntidad = 0);
void RegSetDefaultIdPtoVtaFacturacionGralServicios(int idSucursal, int valor, qint64 idEntidad = 0);
void RegSetDefaultIdPtoVtaFacturacionFEx(int idSucursal, int valor, qint64 idEntidad = 0);
void RegSetDefaultIdPtoVtaRemitos(int idSucursal, int valor, qint64 idEntidad = 0);
void RegSetDefaultIdPtoVtaRecibosX(int idSucursal, int valor, qint64 idEntidad = 0);
void RegSetDefaultIdPtoVtaProyectos(int idSucursal, int valor, qint64 idEntidad = 0);

// The active branch's general forms folder; the default folder when the value is empty.
QString RegGetDefaultFormsPath();
// Stored with its closing separator.
void RegSetDefaultFormsPath(const QString& ruta);

// ---- Point-of-sale values ----

// A type missing at the point of sale is written with its default first: printer 0, preview true,
// PDF true (the key's creation writes false for every known type).
quint8 RegGetPrnTipoCmp(quint8 idPtoVta, quint8 tipo);
bool RegGetPrnTipoCmpPrev(quint8 idPtoVta, quint8 tipo);
bool RegGetPrnTipoCmpPDF(quint8 idPtoVta, quint8 tipo);
void RegSetPrnTipoCmp(quint8 idPtoVta, quint8 tipo, quint8 indice);
void RegSetPrnTipoCmpPrev(quint8 idPtoVta, quint8 tipo, bool valor);
void RegSetPrnTipoCmpPDF(quint8 idPtoVta, quint8 tipo, bool valor);

// The default folder when the value is empty.
QString RegGetFormsPath(int idPtoVta);
// The value as stored: empty when it, or the point of sale's key, is missing.
QString RegGetFormsPathGuardado(int idPtoVta);
void RegSetFormsPath(int idPtoVta, const QString& ruta);
QString RegGetCrtFE(int idPtoVta);
void RegSetCrtFE(int idPtoVta, const QString& archivo);
bool RegGetTestFE(int idPtoVta);
void RegSetTestFE(int idPtoVta, bool valor);
// When empty: the default folder followed by the template of a document's PDF name.
QString RegGetPDFPath(int idPtoVta);
void RegSetPDFPath(int idPtoVta, const QString& ruta);

// The PDF name template whose placeholders document printing replaces.
inline const QString PlantillaPDFComprobante
    = QStringLiteral("@TIPOCOMPROBANTE/@NROCOMPROBANTE_@FECHACOMPROBANTE_@NOMBRECLIENTE.pdf");

// ---- Other values ----

// Written 100 when missing; 0 without the program key.
quint8 RegGetZoomReportsComprobantes();
// 0 leaves the stored zoom as it is.
void RegSetZoomReportsComprobantes(quint8 valor);
// The last set of shared system files the workstation took for the active company.
int RegGetLstIdSystemFiles();
void RegSetLstIdSystemFiles(int id);

// ---- Administrative actions ----

// Report-printer slot 1 and every printable type of every point of sale that is not deleted.
void ReseteaIndicesImpresoras(quint8 indice);
// After confirmation, the folder as the active branch's general forms folder and every point of
// sale's forms folder. Nothing when the folder does not exist.
void EstablecePathGralFormularios(const QString& ruta);
// Writes the company's keys with their values to a text file, one "[key]" section per key with
// its "name"="value" lines. Nothing for an empty name; false (reported) when it cannot be written.
bool ExportaRegistroEntidad(const QString& archivo, qint64 idEntidad);
