#pragma once
// What the company master screen reads and writes: the company row and its additional data as
// records, the save with its change stamp, the delete guard, the look-up lists of its combos and
// the rows kept beside the company on its tabs (zones, delivery places, tax-id certificates,
// exemptions with their certificates, attached documents, cost centre, profile photo).
//
// Every statement runs on the program's connection through ConsultaSQL, owner "FrmEmpresasABM";
// every value that comes from the user reaches SQL as a literal of the builders or a bound value.
// Without the companies data module or a connection the routines answer false, 0 or nothing.

#include <QByteArray>
#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QUrl>
#include <QtGlobal>

class QSqlQueryModel;

// ---- The company row --------------------------------------------------------------------------

// Every column of the company (Empresas) and of its additional data (EmpresasAux, the columns of
// the company's row; an empty record when it has none). False when the company does not exist.
bool LeerFilaEmpresa(int idEmpresa, QSqlRecord& fila);
bool LeerFilaEmpresaAux(int idEmpresa, QSqlRecord& fila);

// Whether two values of a column are the same as far as saving goes: null and empty text are the
// same, numbers compare as numbers.
bool MismoValorColumna(const QVariant& a, const QVariant& b);

// The changed columns of a row as "`col` = ?" pieces and their values, for an UPDATE: the columns
// of the original whose value in the edited record differs (MismoValorColumna), texts cut to their
// column and blank texts written as NULL. The names come from the server's own record of the
// table; columns in fijas (keys and stamps) and names that are not plain identifiers are skipped.
void ColumnasCambiadas(const QSqlRecord& original, const QSqlRecord& editada, const QStringList& fijas,
    QStringList& sets, QVariantList& valores);

// Writes the columns of the edited records that differ from the originals, in one transaction,
// and stamps FechaCambioDatos with the server's date. Texts are cut to their columns. Keys, the
// change stamps and columns the originals do not hold are never written. False (nothing written)
// when a statement fails or the company does not exist; true with nothing to write.
bool GrabarFilaEmpresa(int idEmpresa, const QSqlRecord& original, const QSqlRecord& editada,
    const QSqlRecord& auxOriginal, const QSqlRecord& auxEditada);

// Documents of the company of every kind, state and date that are not deleted.
int GetCantComprobantesEmpresaTodos(int idEmpresa);
// Marks the company deleted (state 22) and logs "Eliminó Empresa" for the user; one transaction.
bool BorrarEmpresaLogico(int idEmpresa);

// ---- Look-up lists (column 0 the key, column 1 the text shown) ------------------------------

enum class TListaEmpresaABM {
    CondicionesIVA,
    TiposDocumento,
    Paises,
    Estados,
    Divisas,
    TiposPrecio,
    CondicionesPago,
    Categorias,
    ListasEspeciales,
    TiposIBB,
};
bool AbrirListaEmpresaABM(TListaEmpresaABM lista, QSqlQueryModel* modelo);

// ---- Rows beside the company (every list: column 0 the row's key) -------------------------------

// Zones: key, Código, Descripción.
bool AbrirZonasEmpresa(int idEmpresa, QSqlQueryModel* modelo);
bool AgregarZonaEmpresa(int idEmpresa, int idZona);
bool QuitarZonaEmpresa(qint64 idEmpZona);

// Delivery places: key, Codigo, Dirección, Horario, Cod.Transp, Id_Transporte.
bool AbrirLugaresEntregaEmpresa(int idEmpresa, QSqlQueryModel* modelo);

// Tax-id certificates: key, Fecha Desde, Fecha Hasta.
bool AbrirConstanciasCUITEmpresa(int idEmpresa, QSqlQueryModel* modelo);
bool QuitarConstanciaCUIT(qint64 idConstancia);
// Adds a certificate of the company with its validity and its picture (JPEG bytes); false when it
// was not stored.
bool AgregarConstanciaCUIT(int idEmpresa, const QDate& desde, const QDate& hasta, const QByteArray& imagen);
// The picture of a certificate not annulled nor deleted and its end date.
bool LeerConstanciaCUIT(qint64 idConstancia, QByteArray& imagen, QDate& fechaHasta);

// Exemptions: key, Exenciones, Hasta, Crt ("S" when a certificate is stored).
bool AbrirExencionesEmpresa(int idEmpresa, QSqlQueryModel* modelo);
// FechaAlta is the server's date; an invalid end date is stored as NULL.
bool AgregarExencionEmpresa(int idEmpresa, int idAgentePercRet, const QDate& fechaHasta);
bool EliminarExencionEmpresa(qint64 idExencion);
bool GuardarCertificadoExencion(qint64 idExencion, const QString& nombreArchivo, const QByteArray& bytes);
bool LeerCertificadoExencion(qint64 idExencion, QString& nombreArchivo, QByteArray& bytes);

// Attached documents: key, Fecha, Documento.
bool AbrirDocumentosEmpresa(int idEmpresa, QSqlQueryModel* modelo);
// The server file name of a document: "_DBsFiles/" + own company + "E" + the company id padded to
// ten digits + "@" + a random number below 99999 + "_" + the bare file name.
QString NombreServidorDocumentoEmpresa(qint64 idEntidad, int idEmpresa, int aleatorio, const QString& archivo);
// Stores the bytes under a new server name and adds the document row (date and time of the server,
// the session user); one transaction.
bool AgregarDocumentoEmpresa(int idEmpresa, const QString& nombreArchivo, const QByteArray& bytes);
bool LeerDocumentoEmpresa(qint64 idDocumento, QString& nombreArchivo, QByteArray& bytes);
bool RenombrarDocumentoEmpresa(qint64 idDocumento, const QString& nombreArchivo);
bool EliminarDocumentoEmpresa(qint64 idDocumento);

// ---- Cost centre and photo ----------------------------------------------------------------------

// 0 clears it.
bool SetCentroDeCostosEmpresa(int idEmpresa, qint64 idSubCCCpto);
bool QuitarFotoPerfilEmpresa(int idEmpresa);

// ---- Addresses handed to the browser ------------------------------------------------------------

// A company's web page as an address the browser may open: only http and https; a bare host gets
// "http://". Invalid for anything else (other schemes, empty text).
QUrl DireccionWebEmpresa(const QString& texto);
// The map search of an address: the setting [Mapas] Busqueda of the INI file (a https address by
// default) with the query key q = address, locality, province and country, encoded.
QUrl DireccionMapaEmpresa(const QString& direccion, const QString& localidad, const QString& provincia,
    const QString& pais);
