#include "RegistroMensajes.h"

#include "qmkAppMessage.h"

RegistroMensajes::RegistroMensajes()
    : m_anterior(PresentadorMensajesActual())
{
    InstalarPresentadorMensajes(this);
}

RegistroMensajes::~RegistroMensajes()
{
    InstalarPresentadorMensajes(m_anterior);
}

QStringList RegistroMensajes::textos() const
{
    QStringList r;
    for (const Entrada& e : m_entradas)
        r << e.texto;
    return r;
}

void RegistroMensajes::limpiar()
{
    m_entradas.clear();
    m_respuestas.clear();
}

RegistroMensajes::Entrada& RegistroMensajes::anotar(Clase clase, const QString& titulo, const QString& texto)
{
    Entrada e;
    e.clase = clase;
    e.titulo = titulo;
    e.texto = texto;
    e.enterComoTab = EnterComoTabActivo();
    m_entradas.append(e);
    return m_entradas.last();
}

int RegistroMensajes::respuesta(int siNoHay)
{
    return m_respuestas.isEmpty() ? siNoHay : m_respuestas.dequeue();
}

void RegistroMensajes::mensaje(Icono icono, const QString& titulo, const QString& texto)
{
    anotar(Clase::Mensaje, titulo, texto).icono = icono;
}

bool RegistroMensajes::siNo(const QString& titulo, const QString& texto)
{
    anotar(Clase::SiNo, titulo, texto).icono = Icono::Confirmacion;
    return respuesta(mrNo) == mrYes;
}

int RegistroMensajes::temporizado(const QString& texto, int segundos, int tipo)
{
    Entrada& e = anotar(Clase::Temporizado, QString(), texto);
    e.segundos = segundos;
    e.tipo = tipo;
    return respuesta(mrCancel);
}

bool RegistroMensajes::confirmaConTecla(const QString& texto, int teclaVirtual)
{
    Entrada& e = anotar(Clase::ConTecla, QStringLiteral("Confirme"), texto);
    e.icono = Icono::Confirmacion;
    e.teclaVirtual = teclaVirtual;
    return respuesta(mrCancel) == mrOk;
}

void RegistroMensajes::procesoMostrar(int tipo, const QString& texto)
{
    anotar(Clase::ProcesoMostrar, texto, texto).tipo = tipo;
    m_procesoVisible = true;
}

void RegistroMensajes::procesoCerrar()
{
    anotar(Clase::ProcesoCerrar, QString(), QString());
    m_procesoVisible = false;
}

int RegistroMensajes::conBotones(const QString& titulo, const QString& texto, TMsgDlgType tipo,
    const TMsgDlgButtons& botones, const QStringList& captions)
{
    Entrada& e = anotar(Clase::ConBotones, titulo, texto);
    e.tipo = tipo;
    e.botones = botones;
    e.captions = captions;
    return respuesta(mrCancel);
}
