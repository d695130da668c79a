#pragma once
// Automatic codes: for each kind of object (zttables.Objetos: 1 articles, 10 customers, 13
// suppliers …) and, for articles, optionally per article set, the active own company keeps a
// codification row (Codificacion) with a prefix, a fill character, a total length and the next
// number. New-record screens ask for the next code and, once the record is saved with that code,
// advance the counter. The quick article creation saves its article here.

#include "RegistrosArticulos.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;
class QSqlQueryModel;
class QSqlTableModel;

constexpr quint8 kObjetoArticulos = 1;

inline const QString kPlaceholderSucursal = QStringLiteral("@CS");
inline const QString kYaExisteCodificacion = QStringLiteral("Ya existe una codificación para ");

namespace GanchosCodificacion {
// After a quick article creation has been committed: the posting-account question for the new
// article (accounting). Empty: no question is asked.
extern std::function<void(const TRArticulo& art)> imputarCuentaNuevoArticulo;
} // namespace GanchosCodificacion

// The code rule: the prefix (upper case, trailing blanks dropped, every "@CS" replaced by the
// branch code) and the number in decimal. With completa the number is fitted to largoTotal minus
// the prefix's length: padded on the left with relleno when shorter, cut to its first digits when
// longer; when the prefix alone is as long as largoTotal, the number is written as it is. An empty
// relleno fills with blanks.
QString ArmaCodigoAutomatico(const QString& prefijo, const QString& codSucursal, bool completa,
    const QString& relleno, int largoTotal, qint64 proxNro);

// The next code of the object (and article set) from the active own company's live codification
// row, with the active branch's code for "@CS". False with an empty code for object 0 or when
// there is no row. Nothing is written.
bool GetProxCodigoAutomatico(quint8 IdObjeto, quint8 IdConjuntoArt, QString& Codigo);
// Advances the counter of the object's live rows of the active own company; object 0 does nothing.
// False when the update failed.
bool IncProxNroCodigo(quint8 IdObjeto, quint8 IdConjuntoArt);

// What a quick creation came to.
enum class TAltaRapida { Grabado, CodigoExistente, Fallo };
// Creates an article with the defaults of a new one, the code (also as extended code) and the
// description, in one transaction: when the code was proposed the codification row is locked
// first, so two workstations that were proposed the same code are served one after the other;
// the code is checked again (an article within the scope with it: CodigoExistente, nothing is
// written); the article is inserted and, when the code was proposed, the counter advanced. On
// Grabado art holds the new article with its id; otherwise art is left as it was.
TAltaRapida GrabaArticuloAltaRapida(
    TRArticulo& art, const QString& codigo, const QString& descripcion, bool codigoSugerido, quint8 idConjuntoArt);

// ---- The codification screen's data ----

// The live codification rows of the active own company.
QSqlTableModel* CreaModeloCodificacion(QObject* padre);
// The object catalogue (Id_Objeto, Descripcion).
void AbrirObjetosCodificacion(QSqlQueryModel* modelo);
// The live article sets of the active own company (Id_Conjunto, CodNom "code - name"), after an
// empty entry for no set (0).
void AbrirConjuntosCodificacion(QSqlQueryModel* modelo);
// The active own company already has a live codification row for the object, whatever its set.
bool ExisteCodificacionObjeto(int idObjeto);
// The row gets the active own company; the prefix is upper case and the texts are cut to their
// columns; a row of an object other than articles has no article set.
void PreparaCodificacionParaGrabar(QSqlTableModel* modelo, int fila);
qint64 IdUltimaCodificacion(const QSqlTableModel* modelo);
