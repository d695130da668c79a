#include "TicketsAcceso.h"

#include "ConsultaSQL.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <exception>

namespace {

const QString kPropietario = QStringLiteral("TicketsAcceso");

int& pausaYaAutenticado()
{
    static int ms = 5000;
    return ms;
}

QVariantList valoresClave(const ClaveTicket& c)
{
    return { c.cuit, c.servicio, c.entorno };
}

TicketAcceso leer(ConsultaSQL& q)
{
    TicketAcceso t;
    if (q.siguiente()) {
        t.token = q.valor(0).toString();
        t.sign = q.valor(1).toString();
        t.vence = q.valor(2).toDateTime();
    }
    return t;
}

void esperar(int milisegundos)
{
    QDeadlineTimer fin(milisegundos);
    while (!fin.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(qMin<qint64>(20, qMax<qint64>(0, fin.remainingTime())));
    }
}

} // namespace

void FijarPausaYaAutenticado(int milisegundos)
{
    pausaYaAutenticado() = milisegundos;
}

TicketAcceso LeerTicketAcceso(QSqlDatabase db, const ClaveTicket& clave)
{
    ConsultaSQL q(db, kPropietario, QStringLiteral("MyQTicket"));
    q.preparar(QStringLiteral("SELECT Token, Sign, Vence FROM WSAATickets WHERE CUIT = ? AND Servicio = ? AND Entorno = ?"));
    const QVariantList v = valoresClave(clave);
    for (int i = 0; i < v.size(); ++i)
        q.enlazar(i, v[i]);
    if (!q.ejecutarPreparada())
        return {};
    return leer(q);
}

TicketAcceso ObtenerTicketAcceso(
    QSqlDatabase db, const ClaveTicket& clave, const std::function<TicketAcceso()>& login)
{
    TicketAcceso t = LeerTicketAcceso(db, clave);
    if (t.vigente(QDateTime::currentDateTime(), kMargenTicketSegundos))
        return t;

    // The login runs at most once even when the transaction is run again after a conflict.
    TicketAcceso nuevo;
    bool logueado = false;
    bool yaAutenticado = false;
    QString textoYaAutenticado;
    std::exception_ptr fallo;
    const bool ok = EjecutaTransaccion(db, kPropietario, [&]() -> bool {
        if (!EjecutaSQLConValores(db,
                QStringLiteral("INSERT IGNORE INTO WSAATickets (CUIT, Servicio, Entorno) VALUES (?, ?, ?)"),
                valoresClave(clave), kPropietario, QStringLiteral("MyQAlta")))
            return false;
        ConsultaSQL q(db, kPropietario, QStringLiteral("MyQBloqueo"));
        q.preparar(QStringLiteral("SELECT Token, Sign, Vence FROM WSAATickets"
                                  " WHERE CUIT = ? AND Servicio = ? AND Entorno = ? FOR UPDATE"));
        const QVariantList v = valoresClave(clave);
        for (int i = 0; i < v.size(); ++i)
            q.enlazar(i, v[i]);
        if (!q.ejecutarPreparada())
            return false;
        // Another workstation may have renewed it while this one waited for the lock.
        t = leer(q);
        if (t.vigente(QDateTime::currentDateTime(), kMargenTicketSegundos))
            return true;
        if (!logueado) {
            try {
                nuevo = login();
                logueado = true;
            } catch (const ErrorWSAA& e) {
                if (!e.yaAutenticado()) {
                    fallo = std::current_exception();
                    return false;
                }
                yaAutenticado = true;
                textoYaAutenticado = e.texto();
                return false;
            } catch (...) {
                fallo = std::current_exception();
                return false;
            }
        }
        // Stored in the session's local time, whatever offset the service wrote.
        t = nuevo;
        return EjecutaSQLConValores(db,
            QStringLiteral("UPDATE WSAATickets SET Token = ?, Sign = ?, Vence = ?"
                           " WHERE CUIT = ? AND Servicio = ? AND Entorno = ?"),
            QVariantList { nuevo.token, nuevo.sign, nuevo.vence.toLocalTime() } + valoresClave(clave), kPropietario,
            QStringLiteral("MyQGrabar"));
    });
    if (fallo)
        std::rethrow_exception(fallo);
    if (yaAutenticado) {
        // The ticket another workstation is storing right now shows up after a while.
        esperar(pausaYaAutenticado());
        t = LeerTicketAcceso(db, clave);
        if (t.vigente(QDateTime::currentDateTime(), 60))
            return t;
        throw ErrorWSAA(textoYaAutenticado, true);
    }
    if (!ok)
        throw ErrorWSAA(QStringLiteral("No se pudo guardar el ticket de acceso."));
    return t;
}

bool OlvidarTicketVencido(QSqlDatabase db, const ClaveTicket& clave)
{
    int filas = 0;
    EjecutaSQLConValores(db,
        QStringLiteral("DELETE FROM WSAATickets WHERE CUIT = ? AND Servicio = ? AND Entorno = ?"
                       " AND (Vence IS NULL OR Vence <= ?)"),
        valoresClave(clave) + QVariantList { QDateTime::currentDateTime() }, kPropietario,
        QStringLiteral("MyQOlvidar"), &filas);
    return filas > 0;
}

void OlvidarTicketRechazado(QSqlDatabase db, const ClaveTicket& clave, const QString& token)
{
    EjecutaSQLConValores(db,
        QStringLiteral("DELETE FROM WSAATickets WHERE CUIT = ? AND Servicio = ? AND Entorno = ? AND Token = ?"),
        valoresClave(clave) + QVariantList { token }, kPropietario, QStringLiteral("MyQRechazado"));
}
