#pragma once
// The write of quick company entry: a new company with a code the user typed or the automatic
// numbering proposed, the numbering's counter advanced with it in one transaction.

#include "Registros.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <functional>

// The automatic codes of the articles subsystem, reached through these slots.
namespace GanchosEmpresasAltaRapida {
// The next automatic code of an object (company classes: 'C' 10, 'P' 13, 'V' 12, 'G' 15, 'K' 16) in
// an article set (0); true when one was produced. Empty: no code is proposed.
extern std::function<bool(int objeto, qint64 conjunto, QString& codigo)> getProxCodigoAutomatico;
// Adds 1 to the object's counter; run inside the caller's transaction, so the counter's row stays
// held until the company is written. Empty: a proposed code cannot be saved.
extern std::function<bool(int objeto, qint64 conjunto)> incProxNroCodigo;
// The automatic-code settings screen.
extern std::function<void()> abrirCodificacionABM;
// Asks and stores the posting account of a new company when the accounting settings ask for one
// and the company has no posting rule yet.
extern std::function<void(const TREmpresa& e)> pedirCuentaContableNuevaEmpresa;
// The registry update of one company's perception and withholding rates for a province (2 ARBA,
// 1 AGIP) on the server's date and time; true when it reports success.
extern std::function<bool(int provincia, int idEmpresa, const QDateTime& fechaHora)> actualizarPadronEmpresa;
} // namespace GanchosEmpresasAltaRapida

// The automatic-numbering object of a class, 0 for classes without one.
int ObjetoCodificacionClase(QChar clase);

enum class TAltaEmpresa { Grabada, CodigoExistente, Fallo };
// Inserts the company. With objeto (a proposed code) the counter of that object is advanced first,
// holding its row, then the code is checked again and the company inserted; a code that exists by
// then (another workstation saved it) rolls the counter back and answers CodigoExistente. On
// Grabada e holds the new company with its id.
TAltaEmpresa InsertaEmpresaAltaRapida(TREmpresa& e, int objeto);
