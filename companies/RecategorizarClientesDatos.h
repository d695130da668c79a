#pragma once
// Moving customers between the categories for defaulters and for active customers by how they pay
// the instalments and documents of their projects: the candidates, the backup of every company's
// category, the analysis of one company and the setting of the chosen category.

#include "qmkRConj.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The documents' look-ups the analysis needs; the documents subsystem fills them.
namespace GanchosRecategorizar {
extern std::function<int(int idEmpresa, const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados,
    const QDate& desde, const QDate& hasta)>
    getCantComprobantesEmpresa;
extern std::function<int(const SetOfTipoComprobante& tipos, int idEmpresa)> getIdUltComprobanteEmpresaXFecha;
extern std::function<QDate(int idComprobante)> getFechaComprobante;
extern std::function<QDate(int idComprobante)> getVenceComprobante;
// The kinds of collection documents.
extern std::function<SetOfTipoComprobante()> tiposCobros;
} // namespace GanchosRecategorizar

struct TCategoriasRecategorizar {
    int activos = 0;
    int morosos = 0;
    int cancelados = 0;
    int dadosDeBaja = 0;
    int incobrables = 0;
    int noIntimar = 0;
};

// The payment condition of the company's project in lower case; empty without a project.
QString GetCondPagoProyectoEmpresa(int IdEmpresa);

// The companies of the classes that are not in an excluded category (a company without category is
// none), neither annulled nor deleted, of the active own company.
QList<int> CandidatosRecategorizar(const SetOfClasesEmpresas& clases, const TCategoriasRecategorizar& c);

// One backup row per company of the database with the category it has now.
bool RespaldarCategoriasEmpresas();

enum class TDestinoCliente { Omitido, Activo, Moroso };
// Where the company goes, given the overdue instalments that make a defaulter, the days that count
// and today (the server's date).
TDestinoCliente ClasificarCliente(int idEmpresa, int cuotasVencidas, int diasAConsiderar, const QDate& hoy);

// Sets the category of each listed company (0 leaves them as they are) and answers its line:
// the code right-padded to 10 characters, " - " and the name. progreso gets n of m before each.
QStringList AsignarCategoriaClientes(
    const QList<int>& empresas, int idCategoria, const std::function<void(int n, int m)>& progreso = {});
