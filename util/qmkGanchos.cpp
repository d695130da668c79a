#include "qmkGanchos.h"

#include <cstdio>
#include <cstdlib>

namespace Ganchos {

std::function<void(int)> emiteBeep;
std::function<void(const QString&)> reproducirSonidoRecurso;
std::function<int()> idUsuarioActivo;
std::function<QString()> usuarioActivo;
std::function<bool()> esUsuarioTecnico;
std::function<QSqlDatabase()> conexion;
std::function<void(int)> detenerPrograma;
std::function<void()> abrirCalendario;
std::function<void()> abrirInformacionSistema;

void EmiteBeep(int tipo)
{
    if (emiteBeep)
        emiteBeep(tipo);
}

void ReproducirSonidoRecurso(const QString& recurso)
{
    if (reproducirSonidoRecurso)
        reproducirSonidoRecurso(recurso);
}

int IdUsuarioActivo()
{
    return idUsuarioActivo ? idUsuarioActivo() : 0;
}

QString UsuarioActivo()
{
    return usuarioActivo ? usuarioActivo() : QString();
}

bool EsUsuarioTecnico()
{
    return esUsuarioTecnico ? esUsuarioTecnico() : false;
}

QSqlDatabase Conexion()
{
    return conexion ? conexion() : QSqlDatabase();
}

void DetenerPrograma(int codigo)
{
    if (detenerPrograma) {
        detenerPrograma(codigo);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(codigo);
}

} // namespace Ganchos
