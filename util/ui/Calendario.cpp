#include "Calendario.h"

#include "DlgComun.h"
#include "GanchosDialogos.h"
#include "TAppMsg.h"
#include "qmkFecha.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Calendario de Eventos");
constexpr int kMinutosFila = 30;
constexpr int kSemanasVista = 4;
constexpr int kMinutosPosponer = 5;
constexpr int kIntervaloRecordatoriosMs = 60 * 1000;

const QColor kColorLaborable(255, 255, 255);
const QColor kColorNoLaborable(232, 232, 226);
const QColor kColorEvento(198, 222, 248);
const QColor kColorEventoSel(255, 214, 120);
const QColor kColorFeriado(200, 40, 40);

QDateTime ahoraServidor()
{
    return GanchosDialogos::FechaHoraServidor();
}

// "dd/mm/yy Lun"
QString textoDia(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy")) + u' ' + NombreDiaSemana(true, d);
}

QDate lunesDe(const QDate& d)
{
    return d.addDays(1 - d.dayOfWeek());
}

// ---- The data module's actions ------------------------------------------------------------------

// The rights of the data module live on its actions; the object lives until the program ends.
class TAccionesScheduler : public QObject {
public:
    TAccionesScheduler()
    {
        m_recordatorios = new QAction(this);
        m_recordatorios->setObjectName(QStringLiteral("ActCalendarioRecordatorioDeEventos"));
        m_timer.setInterval(kIntervaloRecordatoriosMs);
        connect(&m_timer, &QTimer::timeout, this, [] { RevisarRecordatoriosCalendario(); });
    }
    QAction* m_recordatorios;
    QTimer m_timer;
};

TAccionesScheduler* acciones()
{
    static auto* a = new TAccionesScheduler;
    return a;
}

} // namespace

// ---- Views --------------------------------------------------------------------------------------

TVistaCalendario::TVistaCalendario(QWidget* padre)
    : QWidget(padre)
{
    setObjectName(QStringLiteral("VistaCalendario"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(640, 400);
    setAutoFillBackground(true);
}

void TVistaCalendario::setModo(TModoVista modo)
{
    m_modo = modo;
    recargar();
}

void TVistaCalendario::setFecha(const QDate& fecha)
{
    m_fecha = fecha;
    recargar();
}

void TVistaCalendario::setConfiguracion(const TCalendarioConf& conf)
{
    m_conf = conf;
    update();
}

QDate TVistaCalendario::desde() const
{
    switch (m_modo) {
    case TModoVista::Dia:
        return m_fecha;
    case TModoVista::Semana:
    case TModoVista::Semanas:
        return lunesDe(m_fecha);
    case TModoVista::Anio:
        return QDate(m_fecha.year(), 1, 1);
    }
    return m_fecha;
}

QDate TVistaCalendario::hasta() const
{
    switch (m_modo) {
    case TModoVista::Dia:
        return m_fecha.addDays(1);
    case TModoVista::Semana:
        return desde().addDays(7);
    case TModoVista::Semanas:
        return desde().addDays(7 * kSemanasVista);
    case TModoVista::Anio:
        return QDate(m_fecha.year() + 1, 1, 1);
    }
    return m_fecha.addDays(1);
}

void TVistaCalendario::recargar()
{
    m_eventos = DtModZtScheduler()->Eventos(desde().startOfDay(), hasta().startOfDay());
    update();
}

void TVistaCalendario::seleccionar(qint64 id)
{
    m_seleccionado = id;
    update();
}

void TVistaCalendario::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    update();
}

const TVistaCalendario::TZona* TVistaCalendario::zonaEn(const QPoint& p)
{
    // The zones are laid out by the painting: a click before the view was painted again must not
    // hit those of the period or the view shown before.
    if (m_zonasVencidas)
        repaint();
    // Events are laid over the empty times, so the last zone that holds the point wins.
    for (auto it = m_zonas.crbegin(); it != m_zonas.crend(); ++it)
        if (it->rect.contains(p))
            return &*it;
    return nullptr;
}

void TVistaCalendario::mousePressEvent(QMouseEvent* evento)
{
    setFocus();
    if (const TZona* z = zonaEn(evento->position().toPoint())) {
        m_seleccionado = z->id;
        if (z->id == 0 && z->inicio.isValid() && z->inicio.date() != m_fecha && m_modo != TModoVista::Dia) {
            m_fecha = z->inicio.date();
            if (m_modo == TModoVista::Anio)
                recargar();
        }
        update();
    }
}

void TVistaCalendario::mouseDoubleClickEvent(QMouseEvent* evento)
{
    const TZona* z = zonaEn(evento->position().toPoint());
    if (!z)
        return;
    if (z->id != 0) {
        if (alAbrirEvento)
            alAbrirEvento(z->id);
    } else if (m_modo == TModoVista::Anio) {
        if (alElegirDia)
            alElegirDia(z->inicio.date());
    } else if (alNuevoEvento) {
        alNuevoEvento(z->inicio);
    }
}

void TVistaCalendario::update()
{
    m_zonasVencidas = true;
    QWidget::update();
}

void TVistaCalendario::paintEvent(QPaintEvent*)
{
    m_zonasVencidas = false;
    m_zonas.clear();
    switch (m_modo) {
    case TModoVista::Dia:
        componerHoras(1);
        break;
    case TModoVista::Semana:
        componerHoras(7);
        break;
    case TModoVista::Semanas:
        componerSemanas();
        break;
    case TModoVista::Anio:
        componerAnio();
        break;
    }
}

// Day and week: a column per day, a row per half hour over the working hours, widened to hold
// every event of the period.
void TVistaCalendario::componerHoras(int dias)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QDate primero = dias == 1 ? m_fecha : lunesDe(m_fecha);
    int minDesde = m_conf.comienza.hour() * 60;
    int minHasta = m_conf.termina.hour() * 60 + (m_conf.termina.minute() > 0 ? 60 : 0);
    for (const TEventoCalendario& e : m_eventos) {
        if (e.inicio.date() >= primero)
            minDesde = qMin(minDesde, e.inicio.time().hour() * 60);
        const QDateTime fin = e.fin.isValid() ? e.fin : e.inicio;
        if (fin.date() < primero.addDays(dias))
            minHasta = qMax(minHasta, fin.time().hour() * 60 + 60);
    }
    if (minHasta <= minDesde)
        minHasta = minDesde + 60;
    const int filas = (minHasta - minDesde) / kMinutosFila;
    const int anchoHoras = 48;
    const int altoCab = 36;
    const qreal anchoDia = qreal(width() - anchoHoras) / dias;
    const qreal altoFila = qMax(12.0, qreal(height() - altoCab) / filas);

    const auto x = [&](int d) { return anchoHoras + int(d * anchoDia); };
    const auto yMinutos = [&](int minutos) { return altoCab + int((minutos - minDesde) * altoFila / kMinutosFila); };

    QFont fCab = font();
    fCab.setBold(true);
    for (int d = 0; d < dias; ++d) {
        const QDate dia = primero.addDays(d);
        const bool laborable = m_conf.esLaborable(dia);
        const QRect cab(x(d), 0, x(d + 1) - x(d), altoCab);
        p.fillRect(cab, dia == m_fecha ? QColor(220, 232, 248) : palette().button().color());
        p.setPen(palette().mid().color());
        p.drawRect(cab.adjusted(0, 0, -1, -1));
        const QString feriado = FeriadoDelDia(dia);
        p.setFont(fCab);
        p.setPen(feriado.isEmpty() ? palette().text().color() : kColorFeriado);
        p.drawText(cab.adjusted(2, 2, -2, -cab.height() / 2), Qt::AlignCenter,
            NombreDiaSemana(false, dia) + dia.toString(QStringLiteral(" dd/MM")));
        p.setFont(font());
        if (!feriado.isEmpty())
            p.drawText(cab.adjusted(2, cab.height() / 2, -2, -2), Qt::AlignCenter, feriado);
        for (int f = 0; f < filas; ++f) {
            const int minutos = minDesde + f * kMinutosFila;
            const QTime hora = QTime(0, 0).addSecs(minutos * 60);
            const bool horario = laborable && feriado.isEmpty() && hora >= m_conf.comienza && hora < m_conf.termina;
            const QRect celda(x(d), yMinutos(minutos), x(d + 1) - x(d), yMinutos(minutos + kMinutosFila) - yMinutos(minutos));
            p.fillRect(celda, horario ? kColorLaborable : kColorNoLaborable);
            p.setPen(QColor(215, 215, 215));
            p.drawLine(celda.topLeft(), celda.topRight());
            m_zonas.append({ celda, 0, QDateTime(dia, hora) });
        }
        p.setPen(palette().mid().color());
        p.drawLine(x(d), altoCab, x(d), height());
    }
    p.setPen(palette().text().color());
    for (int f = 0; f < filas; f += 2) {
        const int minutos = minDesde + f * kMinutosFila;
        p.drawText(QRect(0, yMinutos(minutos), anchoHoras - 4, int(altoFila)), Qt::AlignRight | Qt::AlignTop,
            QTime(0, 0).addSecs(minutos * 60).toString(QStringLiteral("HH:mm")));
    }

    // Events of each day in lanes, so those that overlap stand side by side.
    for (int d = 0; d < dias; ++d) {
        const QDate dia = primero.addDays(d);
        const QDateTime iniDia = dia.startOfDay();
        const QDateTime finDia = dia.addDays(1).startOfDay();
        struct TTramo {
            const TEventoCalendario* e;
            int desde;
            int hasta;
            int carril;
        };
        QList<TTramo> tramos;
        for (const TEventoCalendario& e : m_eventos) {
            const QDateTime fin = e.fin.isValid() && e.fin > e.inicio ? e.fin : e.inicio.addSecs(kMinutosFila * 60);
            if (e.inicio >= finDia || fin <= iniDia)
                continue;
            const int a = e.inicio < iniDia ? 0 : e.inicio.time().hour() * 60 + e.inicio.time().minute();
            const int b = fin >= finDia ? 24 * 60 : fin.time().hour() * 60 + fin.time().minute();
            tramos.append({ &e, qMax(a, minDesde), qMin(qMax(b, a + 15), minHasta), 0 });
        }
        QList<int> finCarril;
        for (TTramo& t : tramos) {
            int c = 0;
            while (c < finCarril.size() && finCarril.at(c) > t.desde)
                ++c;
            if (c == finCarril.size())
                finCarril.append(0);
            finCarril[c] = t.hasta;
            t.carril = c;
        }
        const int carriles = qMax(1, int(finCarril.size()));
        const qreal anchoCarril = (x(d + 1) - x(d) - 6) / qreal(carriles);
        for (const TTramo& t : tramos) {
            const QRect r(x(d) + 3 + int(t.carril * anchoCarril), yMinutos(t.desde) + 1, int(anchoCarril) - 2,
                qMax(14, yMinutos(t.hasta) - yMinutos(t.desde) - 2));
            const bool sel = t.e->id == m_seleccionado;
            p.fillRect(r, sel ? kColorEventoSel : kColorEvento);
            p.setPen(QColor(90, 120, 170));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().text().color());
            QString texto = t.e->inicio.time().toString(QStringLiteral("HH:mm ")) + t.e->titulo;
            if (!t.e->lugar.isEmpty())
                texto += QStringLiteral(" (") + t.e->lugar + u')';
            p.drawText(r.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
            m_zonas.append({ r, t.e->id, t.e->inicio });
        }
    }
}

// Several weeks: a cell per day with its events, one line each.
void TVistaCalendario::componerSemanas()
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QDate primero = lunesDe(m_fecha);
    const int altoCab = 22;
    const qreal anchoDia = width() / 7.0;
    const qreal altoSemana = qreal(height() - altoCab) / kSemanasVista;
    QFont fCab = font();
    fCab.setBold(true);
    p.setFont(fCab);
    for (int d = 0; d < 7; ++d)
        p.drawText(QRect(int(d * anchoDia), 0, int(anchoDia), altoCab), Qt::AlignCenter,
            NombreDiaSemana(false, primero.addDays(d)));
    p.setFont(font());
    const int altoLinea = fontMetrics().height() + 2;

    // Events by day, in start order, each shown on every day it touches.
    QHash<QDate, QList<const TEventoCalendario*>> porDia;
    for (const TEventoCalendario& e : m_eventos) {
        const QDate fin = (e.fin.isValid() && e.fin > e.inicio ? e.fin.addSecs(-1) : e.inicio).date();
        for (QDate d = qMax(e.inicio.date(), primero); d <= fin && d < hasta(); d = d.addDays(1))
            porDia[d].append(&e);
    }
    for (int s = 0; s < kSemanasVista; ++s) {
        for (int d = 0; d < 7; ++d) {
            const QDate dia = primero.addDays(s * 7 + d);
            const QRect celda(int(d * anchoDia), altoCab + int(s * altoSemana), int(anchoDia), int(altoSemana));
            const QString feriado = FeriadoDelDia(dia);
            p.fillRect(celda, m_conf.esLaborable(dia) && feriado.isEmpty() ? kColorLaborable : kColorNoLaborable);
            p.setPen(dia == m_fecha ? QPen(QColor(60, 110, 190), 2) : QPen(palette().mid().color()));
            p.drawRect(celda.adjusted(0, 0, -1, -1));
            m_zonas.append({ celda, 0, QDateTime(dia, m_conf.comienza) });
            p.setPen(feriado.isEmpty() ? palette().text().color() : kColorFeriado);
            QString cab = QString::number(dia.day());
            if (dia.day() == 1 || (s == 0 && d == 0))
                cab += u' ' + NombreMesAbreviado(dia);
            if (!feriado.isEmpty())
                cab += QStringLiteral(" - ") + feriado;
            p.drawText(celda.adjusted(3, 1, -3, 0), Qt::AlignLeft | Qt::AlignTop, cab);
            const QList<const TEventoCalendario*> lista = porDia.value(dia);
            const int caben = qMax(0, (celda.height() - altoLinea - 2) / altoLinea);
            for (int i = 0; i < lista.size() && i < caben; ++i) {
                const TEventoCalendario* e = lista.at(i);
                const bool ultima = i == caben - 1 && lista.size() > caben;
                const QRect r(celda.left() + 2, celda.top() + altoLinea * (i + 1), celda.width() - 4, altoLinea - 1);
                if (ultima) {
                    p.setPen(palette().text().color());
                    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("+%1 más").arg(lista.size() - caben + 1));
                    break;
                }
                p.fillRect(r, e->id == m_seleccionado ? kColorEventoSel : kColorEvento);
                p.setPen(palette().text().color());
                p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    e->inicio.time().toString(QStringLiteral("HH:mm ")) + e->titulo);
                m_zonas.append({ r, e->id, e->inicio });
            }
        }
    }
}

// The year: twelve months, days with events in bold on a coloured ground, holidays in red, days
// off greyed.
void TVistaCalendario::componerAnio()
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QSet<QDate> conEventos;
    for (const TEventoCalendario& e : m_eventos) {
        const QDate fin = (e.fin.isValid() && e.fin > e.inicio ? e.fin.addSecs(-1) : e.inicio).date();
        for (QDate d = e.inicio.date(); d <= fin && d.year() <= m_fecha.year(); d = d.addDays(1))
            conEventos.insert(d);
    }
    const int columnas = 4;
    const qreal anchoMes = width() / qreal(columnas);
    const qreal altoMes = height() / 3.0;
    QFont negrita = font();
    negrita.setBold(true);
    for (int m = 0; m < 12; ++m) {
        const QDate primero(m_fecha.year(), m + 1, 1);
        const QRectF caja((m % columnas) * anchoMes, (m / columnas) * altoMes, anchoMes, altoMes);
        const qreal anchoDia = (caja.width() - 8) / 7;
        const qreal altoDia = (caja.height() - 8) / 8;
        p.setFont(negrita);
        p.setPen(palette().text().color());
        p.drawText(QRectF(caja.left(), caja.top() + 2, caja.width(), altoDia), Qt::AlignCenter,
            NombreMes(primero) + QStringLiteral(" ") + QString::number(primero.year()));
        p.setFont(font());
        for (int d = 0; d < 7; ++d)
            p.drawText(QRectF(caja.left() + 4 + d * anchoDia, caja.top() + 2 + altoDia, anchoDia, altoDia),
                Qt::AlignCenter, NombreDiaSemana(true, lunesDe(primero).addDays(d)).left(2));
        const int desplazamiento = primero.dayOfWeek() - 1;
        for (int dia = 0; dia < primero.daysInMonth(); ++dia) {
            const QDate f = primero.addDays(dia);
            const int celda = desplazamiento + dia;
            const QRectF r(caja.left() + 4 + (celda % 7) * anchoDia, caja.top() + 2 + (2 + celda / 7) * altoDia,
                anchoDia, altoDia);
            const bool hay = conEventos.contains(f);
            if (hay)
                p.fillRect(r.adjusted(1, 1, -1, -1), kColorEvento);
            if (f == m_fecha) {
                p.setPen(QPen(QColor(60, 110, 190), 2));
                p.drawRect(r.adjusted(1, 1, -1, -1));
            }
            const bool feriado = !FeriadoDelDia(f).isEmpty();
            p.setPen(feriado ? kColorFeriado : m_conf.esLaborable(f) ? palette().text().color() : QColor(150, 150, 150));
            p.setFont(hay ? negrita : font());
            p.drawText(r, Qt::AlignCenter, QString::number(f.day()));
            m_zonas.append({ r.toRect(), 0, QDateTime(f, m_conf.comienza) });
        }
        p.setFont(font());
    }
}

namespace {

// ---- Event dialog -------------------------------------------------------------------------------

class TFrmEventoCalendario : public DialogoBase {
public:
    TFrmEventoCalendario(QWidget* padre, const TEventoCalendario& e, bool editable)
        : DialogoBase(padre, false)
        , m_e(e)
    {
        setObjectName(QStringLiteral("FrmEventoCalendario"));
        setWindowTitle(e.id == 0 ? QStringLiteral("Nuevo Evento") : QStringLiteral("Evento"));
        auto* form = new QFormLayout;
        m_titulo = new QLineEdit(e.titulo, this);
        m_titulo->setObjectName(QStringLiteral("EdtAsunto"));
        m_titulo->setMaxLength(100);
        m_lugar = new QLineEdit(e.lugar, this);
        m_lugar->setObjectName(QStringLiteral("EdtLugar"));
        m_lugar->setMaxLength(100);
        m_inicio = new QDateTimeEdit(e.inicio, this);
        m_inicio->setObjectName(QStringLiteral("EdtComienzo"));
        m_fin = new QDateTimeEdit(e.fin.isValid() ? e.fin : e.inicio, this);
        m_fin->setObjectName(QStringLiteral("EdtFin"));
        for (QDateTimeEdit* f : { m_inicio, m_fin }) {
            f->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
            f->setCalendarPopup(true);
        }
        auto* filaRec = new QHBoxLayout;
        m_recordatorio = new QCheckBox(QStringLiteral("Recordatorio"), this);
        m_recordatorio->setObjectName(QStringLiteral("ChkRecordatorio"));
        m_recordatorio->setChecked(e.recordatorio);
        m_minutos = new QSpinBox(this);
        m_minutos->setObjectName(QStringLiteral("SpnMinutos"));
        m_minutos->setRange(0, 7 * 24 * 60);
        m_minutos->setValue(e.minutosRecordatorio);
        m_minutos->setSuffix(QStringLiteral(" minutos antes"));
        filaRec->addWidget(m_recordatorio);
        filaRec->addWidget(m_minutos, 1);
        m_nota = new QPlainTextEdit(e.mensaje, this);
        m_nota->setObjectName(QStringLiteral("MemoNota"));
        form->addRow(QStringLiteral("Asunto :"), m_titulo);
        form->addRow(QStringLiteral("Lugar :"), m_lugar);
        form->addRow(QStringLiteral("Comienzo :"), m_inicio);
        form->addRow(QStringLiteral("Fin :"), m_fin);
        form->addRow(QString(), filaRec);
        form->addRow(QStringLiteral("Nota :"), m_nota);
        m_cuerpo->addLayout(form);
        m_cuerpo->addLayout(m_filaBotones);
        connect(m_inicio, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& nuevo) {
            // Moving the start keeps the length.
            m_fin->setDateTime(nuevo.addSecs(m_duracion));
        });
        connect(m_fin, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& nuevo) { m_duracion = m_inicio->dateTime().secsTo(nuevo); });
        m_duracion = m_inicio->dateTime().secsTo(m_fin->dateTime());
        if (!editable) {
            for (QWidget* w : std::initializer_list<QWidget*> { m_titulo, m_lugar, m_inicio, m_fin, m_recordatorio,
                     m_minutos })
                w->setEnabled(false);
            m_nota->setReadOnly(true);
            botonAceptar()->hide();
        }
        resize(460, 360);
    }

    TEventoCalendario evento() const
    {
        TEventoCalendario e = m_e;
        e.titulo = m_titulo->text();
        e.lugar = m_lugar->text();
        e.inicio = m_inicio->dateTime();
        e.fin = m_fin->dateTime();
        e.recordatorio = m_recordatorio->isChecked();
        e.minutosRecordatorio = m_minutos->value();
        e.mensaje = m_nota->toPlainText();
        return e;
    }

protected:
    bool validar() override
    {
        if (m_titulo->text().trimmed().isEmpty()) {
            MsjError(QStringLiteral("Debe ingresar el asunto del evento."));
            m_titulo->setFocus();
            return false;
        }
        if (m_fin->dateTime() < m_inicio->dateTime()) {
            MsjError(QStringLiteral("El fin del evento no puede ser anterior a su comienzo."));
            m_fin->setFocus();
            return false;
        }
        return true;
    }

private:
    TEventoCalendario m_e;
    QLineEdit *m_titulo, *m_lugar;
    QDateTimeEdit *m_inicio, *m_fin;
    QCheckBox* m_recordatorio;
    QSpinBox* m_minutos;
    QPlainTextEdit* m_nota;
    qint64 m_duracion = 0;
};

// ---- Calendar screen ----------------------------------------------------------------------------

class TFrmCalendario : public QDialog {
public:
    TFrmCalendario()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmCalendario"));
        setWindowTitle(kTitulo);
        m_actCalendario = new QAction(this);
        m_actCalendario->setObjectName(QStringLiteral("ActCalendario"));

        auto* raiz = new QVBoxLayout(this);
        auto* barra = new QHBoxLayout;
        m_vistas = new QComboBox(this);
        m_vistas->setObjectName(QStringLiteral("CmbVista"));
        m_vistas->addItems({ QStringLiteral("Día"), QStringLiteral("Semana"), QStringLiteral("Semanas"),
            QStringLiteral("Año") });
        m_vistas->setCurrentIndex(1);
        barra->addWidget(new QLabel(QStringLiteral("Vista :"), this));
        barra->addWidget(m_vistas);
        auto* anterior = new QPushButton(QStringLiteral("<"), this);
        anterior->setObjectName(QStringLiteral("BtnAnterior"));
        auto* siguiente = new QPushButton(QStringLiteral(">"), this);
        siguiente->setObjectName(QStringLiteral("BtnSiguiente"));
        for (QPushButton* b : { anterior, siguiente }) {
            b->setMaximumWidth(32);
            b->setAutoDefault(false);
        }
        barra->addWidget(anterior);
        barra->addWidget(siguiente);
        // "Hoy" and the days ahead, each with its date under it.
        auto* saltos = new QGridLayout;
        const QList<int> dias { 0, 10, 15, 30, 60, 90, 120 };
        for (int i = 0; i < dias.size(); ++i) {
            const int n = dias.at(i);
            auto* b = new QPushButton(n == 0 ? QStringLiteral("Hoy") : QStringLiteral("%1 días").arg(n), this);
            b->setObjectName(n == 0 ? QStringLiteral("BtnHoy") : QStringLiteral("BtnDias%1").arg(n));
            b->setAutoDefault(false);
            auto* caja = new QLineEdit(this);
            caja->setObjectName(QStringLiteral("EdtFecha%1").arg(n));
            caja->setReadOnly(true);
            caja->setAlignment(Qt::AlignCenter);
            caja->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00 Mié")) + 14);
            caja->setFocusPolicy(Qt::NoFocus);
            saltos->addWidget(b, 0, i);
            saltos->addWidget(caja, 1, i);
            m_cajas.append({ n, caja });
            connect(b, &QPushButton::clicked, this, [this, n] { irAHoyMas(n); });
        }
        barra->addLayout(saltos);
        barra->addStretch();
        auto* config = new QPushButton(QStringLiteral("&Configurar Calendario"), this);
        config->setObjectName(QStringLiteral("BtnConfigurar"));
        config->setAutoDefault(false);
        barra->addWidget(config);
        raiz->addLayout(barra);

        m_vista = new TVistaCalendario(this);
        raiz->addWidget(m_vista, 1);
        m_titulo = new QLabel(this);
        m_titulo->setObjectName(QStringLiteral("LblPeriodo"));
        QFont f = m_titulo->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        m_titulo->setFont(f);
        raiz->insertWidget(1, m_titulo);

        m_barra = new QStatusBar(this);
        m_barra->setSizeGripEnabled(false);
        m_panelAyuda = new QLabel(QStringLiteral("Doble clic: nuevo evento o abrir evento. Supr: eliminar evento."),
            m_barra);
        m_panelUsuario = new QLabel(m_barra);
        m_panelUsuario->setObjectName(QStringLiteral("LblUsuario"));
        m_barra->addWidget(m_panelAyuda, 1);
        m_barra->addWidget(m_panelUsuario);
        raiz->addWidget(m_barra);

        connect(m_vistas, &QComboBox::currentIndexChanged, this, [this](int i) {
            m_vista->setModo(static_cast<TModoVista>(i));
            mostrarPeriodo();
        });
        connect(anterior, &QPushButton::clicked, this, [this] { mover(-1); });
        connect(siguiente, &QPushButton::clicked, this, [this] { mover(1); });
        connect(config, &QPushButton::clicked, this, [this] {
            if (AbrirCalendarioConfig() == mrOk)
                leerConfiguracion();
        });
        m_vista->alAbrirEvento = [this](qint64 id) { abrirEvento(id); };
        m_vista->alNuevoEvento = [this](const QDateTime& inicio) { nuevoEvento(inicio); };
        m_vista->alElegirDia = [this](const QDate& d) {
            m_vista->setFecha(d);
            m_vistas->setCurrentIndex(int(TModoVista::Dia));
        };
        resize(1100, 700);
    }

    QAction* accion() const { return m_actCalendario; }

    void preparar()
    {
        leerConfiguracion();
        AbrirCalendarioEventos(true);
        m_panelUsuario->setText(QStringLiteral("Usuario : ") + Ganchos::UsuarioActivo());
        irAHoyMas(0);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
            eliminarSeleccionado();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void leerConfiguracion()
    {
        TCalendarioConf conf;
        LeerCalendarioConf(conf);
        m_vista->setConfiguracion(conf);
    }

    void irAHoyMas(int dias)
    {
        const QDate hoy = ahoraServidor().date();
        for (const auto& [n, caja] : m_cajas)
            caja->setText(textoDia(hoy.addDays(n)));
        m_vista->setFecha(hoy.addDays(dias));
        mostrarPeriodo();
    }

    void mover(int sentido)
    {
        const QDate f = m_vista->fecha();
        switch (m_vista->modo()) {
        case TModoVista::Dia:
            m_vista->setFecha(f.addDays(sentido));
            break;
        case TModoVista::Semana:
            m_vista->setFecha(f.addDays(7 * sentido));
            break;
        case TModoVista::Semanas:
            m_vista->setFecha(f.addDays(7 * kSemanasVista * sentido));
            break;
        case TModoVista::Anio:
            m_vista->setFecha(f.addYears(sentido));
            break;
        }
        mostrarPeriodo();
    }

    void mostrarPeriodo()
    {
        const QDate d = m_vista->desde();
        const QDate h = m_vista->hasta().addDays(-1);
        switch (m_vista->modo()) {
        case TModoVista::Dia:
            m_titulo->setText(NombreDiaSemana(false, d) + QStringLiteral(" ") + FechaEnLetras(d));
            break;
        case TModoVista::Anio:
            m_titulo->setText(QString::number(d.year()));
            break;
        default:
            m_titulo->setText(d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
                + h.toString(QStringLiteral("dd/MM/yyyy")));
            break;
        }
    }

    void nuevoEvento(const QDateTime& inicio)
    {
        TEventoCalendario e;
        e.inicio = inicio;
        e.fin = inicio.addSecs(kMinutosFila * 60);
        auto* dlg = new TFrmEventoCalendario(this, e, true);
        TEventoCalendario nuevo;
        if (EjecutarYLiberar(dlg, [&](int r) {
                if (r == mrOk)
                    nuevo = dlg->evento();
            }) != mrOk)
            return;
        if (DtModZtScheduler()->Insertar(nuevo) != 0) {
            m_vista->recargar();
            m_vista->seleccionar(nuevo.id);
        }
    }

    void abrirEvento(qint64 id)
    {
        TEventoCalendario e;
        if (!DtModZtScheduler()->Leer(id, e))
            return;
        const bool editable = DtModZtScheduler()->PuedeModificar(e);
        auto* dlg = new TFrmEventoCalendario(this, e, editable);
        TEventoCalendario cambiado;
        if (EjecutarYLiberar(dlg, [&](int r) {
                if (r == mrOk)
                    cambiado = dlg->evento();
            }) != mrOk
            || !editable)
            return;
        if (DtModZtScheduler()->Modificar(cambiado))
            m_vista->recargar();
    }

    void eliminarSeleccionado()
    {
        TEventoCalendario e;
        const qint64 id = m_vista->idSeleccionado();
        if (id == 0 || !DtModZtScheduler()->Leer(id, e))
            return;
        if (!DtModZtScheduler()->PuedeModificar(e)) {
            MsjError(QStringLiteral("Sólo el usuario que creó el evento puede eliminarlo."));
            return;
        }
        if (!ConfirmaSiNo(QStringLiteral("Eliminar el evento \"") + e.titulo + QStringLiteral("\"?")))
            return;
        if (DtModZtScheduler()->Eliminar(id)) {
            m_vista->seleccionar(0);
            m_vista->recargar();
        }
    }

    QAction* m_actCalendario;
    QComboBox* m_vistas;
    TVistaCalendario* m_vista;
    QLabel* m_titulo;
    QStatusBar* m_barra;
    QLabel* m_panelAyuda;
    QLabel* m_panelUsuario;
    QList<std::pair<int, QLineEdit*>> m_cajas;
};

QPointer<TFrmCalendario> g_calendario;

// ---- Settings screen ----------------------------------------------------------------------------

class TFrmCalendarioConfig : public DialogoBase {
public:
    explicit TFrmCalendarioConfig(const TCalendarioConf& conf)
        : DialogoBase(PropietarioDialogo(), false)
        , m_conf(conf)
    {
        setObjectName(QStringLiteral("FrmCalendarioConfig"));
        setWindowTitle(QStringLiteral("Configuración de Calendario"));
        auto* grupoDias = new QGridLayout;
        const QStringList nombres { QStringLiteral("Lunes"), QStringLiteral("Martes"), QStringLiteral("Miércoles"),
            QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sábado"), QStringLiteral("Domingo") };
        const QStringList objetos { QStringLiteral("WDLunes"), QStringLiteral("WDMartes"),
            QStringLiteral("WDMiercoles"), QStringLiteral("WDJueves"), QStringLiteral("WDViernes"),
            QStringLiteral("WDSabado"), QStringLiteral("WDDomingo") };
        grupoDias->addWidget(new QLabel(QStringLiteral("Días laborables :"), this), 0, 0, 1, 4);
        for (int i = 0; i < 7; ++i) {
            m_dias[i] = new QCheckBox(nombres.at(i), this);
            m_dias[i]->setObjectName(QStringLiteral("Chk") + objetos.at(i));
            m_dias[i]->setChecked(conf.dias.at(i));
            grupoDias->addWidget(m_dias[i], 1 + i / 4, i % 4);
        }
        m_cuerpo->addLayout(grupoDias);
        auto* horas = new QFormLayout;
        m_comienza = new QTimeEdit(conf.comienza, this);
        m_comienza->setObjectName(QStringLiteral("EdtComienza"));
        m_termina = new QTimeEdit(conf.termina, this);
        m_termina->setObjectName(QStringLiteral("EdtTermina"));
        for (QTimeEdit* t : { m_comienza, m_termina })
            t->setDisplayFormat(QStringLiteral("HH:mm"));
        horas->addRow(QStringLiteral("Horario laboral desde :"), m_comienza);
        horas->addRow(QStringLiteral("hasta :"), m_termina);
        m_cuerpo->addLayout(horas);
        m_cuerpo->addLayout(m_filaBotones);
    }

    TCalendarioConf conf() const
    {
        TCalendarioConf c = m_conf;
        for (int i = 0; i < 7; ++i)
            c.dias[i] = m_dias[i]->isChecked();
        c.comienza = m_comienza->time();
        c.termina = m_termina->time();
        return c;
    }

protected:
    bool validar() override
    {
        if (m_termina->time() <= m_comienza->time()) {
            MsjError(QStringLiteral("El horario laboral debe terminar después de comenzar."));
            m_termina->setFocus();
            return false;
        }
        return true;
    }

private:
    TCalendarioConf m_conf;
    std::array<QCheckBox*, 7> m_dias {};
    QTimeEdit *m_comienza, *m_termina;
};

// ---- Reminders window ---------------------------------------------------------------------------

class TFrmRecordatorios : public QDialog {
public:
    TFrmRecordatorios()
        : QDialog(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("FrmRecordatorios"));
        setWindowTitle(QStringLiteral("Recordatorios"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* raiz = new QVBoxLayout(this);
        m_lista = new QListWidget(this);
        m_lista->setObjectName(QStringLiteral("LstRecordatorios"));
        raiz->addWidget(m_lista, 1);
        auto* botones = new QHBoxLayout;
        auto* descartar = new QPushButton(QStringLiteral("&Descartar"), this);
        descartar->setObjectName(QStringLiteral("BtnDescartar"));
        auto* todos = new QPushButton(QStringLiteral("Descartar &Todos"), this);
        todos->setObjectName(QStringLiteral("BtnDescartarTodos"));
        auto* posponer = new QPushButton(QStringLiteral("&Posponer %1 minutos").arg(kMinutosPosponer), this);
        posponer->setObjectName(QStringLiteral("BtnPosponer"));
        for (QPushButton* b : { descartar, todos, posponer }) {
            b->setAutoDefault(false);
            botones->addWidget(b);
        }
        raiz->addLayout(botones);
        connect(descartar, &QPushButton::clicked, this, [this] {
            if (auto* item = m_lista->currentItem())
                DtModZtScheduler()->DescartarRecordatorio(item->data(Qt::UserRole).toLongLong());
            refrescar();
        });
        connect(todos, &QPushButton::clicked, this, [this] {
            for (int i = 0; i < m_lista->count(); ++i)
                DtModZtScheduler()->DescartarRecordatorio(m_lista->item(i)->data(Qt::UserRole).toLongLong());
            refrescar();
        });
        connect(posponer, &QPushButton::clicked, this, [this] {
            if (auto* item = m_lista->currentItem())
                DtModZtScheduler()->PosponerRecordatorio(
                    item->data(Qt::UserRole).toLongLong(), ahoraServidor().addSecs(60 * kMinutosPosponer));
            refrescar();
        });
        resize(460, 260);
    }

    // Shows the due reminders; closes when none is left.
    void refrescar()
    {
        const QList<TEventoCalendario> due = DtModZtScheduler()->RecordatoriosPendientes(ahoraServidor());
        if (due.isEmpty()) {
            close();
            return;
        }
        m_lista->clear();
        for (const TEventoCalendario& e : due) {
            QString texto = e.inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral("  ") + e.titulo;
            if (!e.lugar.isEmpty())
                texto += QStringLiteral(" - ") + e.lugar;
            auto* item = new QListWidgetItem(texto, m_lista);
            item->setData(Qt::UserRole, e.id);
        }
        m_lista->setCurrentRow(0);
        show();
        raise();
    }

private:
    QListWidget* m_lista;
};

QPointer<TFrmRecordatorios> g_recordatorios;

} // namespace

// ---- Entry points -------------------------------------------------------------------------------

bool AbrirCalendarioEventos(bool administradoresVenTodo)
{
    TAccionesScheduler* a = acciones();
    a->m_recordatorios->setEnabled(true);
    a->m_recordatorios->setVisible(true);
    if (GanchosCalendario::aplicaPermisosUsuario) {
        GanchosCalendario::aplicaPermisosUsuario(a);
    } else {
        a->m_recordatorios->setEnabled(false);
        a->m_recordatorios->setVisible(false);
    }
    TDtModZtScheduler* modulo = DtModZtScheduler();
    modulo->Recordatorios = a->m_recordatorios->isEnabled() && a->m_recordatorios->isVisible();
    modulo->AbrirEventos(administradoresVenTodo);
    if (modulo->Recordatorios) {
        if (!a->m_timer.isActive())
            a->m_timer.start();
    } else {
        a->m_timer.stop();
        if (g_recordatorios)
            g_recordatorios->close();
    }
    return true;
}

void RevisarRecordatoriosCalendario()
{
    if (!DtModZtScheduler()->Recordatorios)
        return;
    if (DtModZtScheduler()->RecordatoriosPendientes(ahoraServidor()).isEmpty())
        return;
    if (!g_recordatorios)
        g_recordatorios = new TFrmRecordatorios;
    g_recordatorios->refrescar();
}

void AbrirCalendario()
{
    if (g_calendario)
        return;
    auto* form = new TFrmCalendario;
    g_calendario = form;
    AjustarFormASkin(form, GanchosDialogos::SkinEntidadActiva());
    if (GanchosCalendario::aplicaPermisosUsuario)
        GanchosCalendario::aplicaPermisosUsuario(form);
    else
        form->accion()->setVisible(false);
    if (!(form->accion()->isEnabled() && form->accion()->isVisible())) {
        delete form;
        return;
    }
    form->preparar();
    EjecutarYLiberar(form, [](int) {});
}

int AbrirCalendarioConfig()
{
    TCalendarioConf conf;
    if (!LeerCalendarioConf(conf))
        return mrCancel;
    auto* form = new TFrmCalendarioConfig(conf);
    TCalendarioConf nueva;
    const int r = EjecutarYLiberar(form, [&](int res) {
        if (res == mrOk)
            nueva = form->conf();
    });
    if (r == mrOk && !GuardarCalendarioConf(nueva))
        return mrCancel;
    return r;
}
