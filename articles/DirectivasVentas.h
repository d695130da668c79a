#pragma once
// Keeping the sales directives of the active own company: each directive, and the customers,
// sellers, articles and points of sale it is limited to. The document editor applies them.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

inline constexpr quint8 kParamSinParametro = 0;
inline constexpr quint8 kParamCambiaTipoPrecio = 7;
inline constexpr quint8 kParamDescuentoCantidad = 8;

// The directives of the active own company, not deleted.
QString SqlDirectivasDeVentas();
QString SqlDirectivaEmpresas(int idDirectiva);
QString SqlDirectivaVendedores(int idDirectiva);
QString SqlDirectivaArticulos(int idDirectiva);
QString SqlDirectivaPtosVtas(int idDirectiva);
QString SqlPlazosDirectivas();
QString SqlParametrosDirectivas();

// A directive named as given, applying to every customer, seller and article; its id, 0 when the
// name is empty ("Debe establecer un nombre para la DirVítica") or the insert failed.
int NuevaDirectiva(const QString& nombre);

struct TRDirectivaVenta {
    int IdDirectiva = 0;
    QString Nombre;
    quint8 IdPlazo = 0;
    QDate FechoInicio;
    QDate FechoVto;
    quint8 IdDirectVenParam = 0;
    bool AplicaATodosArt = true;
    bool AplicaATodosEmp = true;
    bool AplicaATodosVendedor = true;
    bool AplicaATodosPtosVts = true;
    bool Activa = true;
    QString Observacion;
};
bool LeerDirectiva(int idDirectiva, TRDirectivaVenta& d);
bool GrabarDirectiva(const TRDirectivaVenta& d);
bool EliminarDirectiva(int idDirectiva);

// Associations from comma lists of ids (only ids that exist are taken).
bool AsociarEmpresasDirectiva(int idDirectiva, const QString& ids);
bool AsociarVendedoresDirectiva(int idDirectiva, const QString& ids);
bool AsociarArticulosDirectiva(int idDirectiva, const QString& ids);
// A point of sale on which the directive is denied; a failure is not reported.
void AsociarPtoVtaDirectiva(int idDirectiva, int idPtoVta);

// Removes one association; for customers, sellers and articles the directive applies to all of
// them again when none is left.
bool QuitarEmpresaDirectiva(int idDirectiva, qint64 idAsociacion);
bool QuitarVendedorDirectiva(int idDirectiva, qint64 idAsociacion);
bool QuitarArticuloDirectiva(int idDirectiva, qint64 idAsociacion);
bool QuitarPtoVtaDirectiva(qint64 idAsociacion);
// Every customer (or seller) association; the directive applies to all again.
bool QuitarTodasEmpresasDirectiva(int idDirectiva);
bool QuitarTodosVendedoresDirectiva(int idDirectiva);

// The dialogs "Cambiar Valores" asks through: a number under a title (preset, changed on OK) and
// the price type (preset, changed on OK).
struct TDialogosValoresDirectiva {
    std::function<bool(const QString& titulo, double& valor)> numero;
    std::function<bool(quint8& tipoPrecio)> tipoPrecio;
};
// Edits the value of an article row by the directive's parameter; false when nothing changed
// (parameter 0 says "Directiva sin parametros.").
bool CambiarValoresArticuloDirectiva(
    quint8 parametro, qint64 idDirectivaArt, const TDialogosValoresDirectiva& d);
