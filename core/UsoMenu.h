#pragma once
// How often the logged-in user runs each main-menu entry, kept per own company and user below the
// program's registry key, so that the menus can show the entries in use first. Widget-free: the
// main window counts and reorders; this class only keeps the numbers.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TZTWinReg;

// One item of a menu, as the reordering sees it.
struct TItemMenu {
    QString nombre; // the name its uses are counted under; empty: it keeps its place (a submenu)
    bool separador = false;
};

class TUsoMenu {
public:
    // Share of all uses that the recent entries make up together, in percent.
    static constexpr int PorcentajeRecientes = 65;

    // The subkey below the program key: "Ent_<id>/MenuConfig/Usr_<user>". The user name is a path
    // segment, so its separators (and the escape mark itself) are written as %2F, %5C and %25.
    static QString Clave(qint64 idEntidad, const QString& usuario);

    // Forgets what was counted and reads the counts kept under the key (one integer value per
    // entry name; a value that is not a positive integer counts as never used). Later saves go to
    // the same key and registry scope.
    void Cargar(const TZTWinReg& registro, qint64 idEntidad, const QString& usuario);
    // Writes the counts back under the key they were loaded from, replacing what is kept there.
    // Nothing is written when nothing was counted since the load, so another copy of the program
    // working for the same user does not lose its numbers to an idle one.
    void Guardar();
    // Forgets the counts and the key without writing.
    void Descargar();
    bool Cargado() const { return m_cargado; }
    QString ClaveCargada() const { return m_clave; }

    void Usar(const QString& nombre);
    int Usos(const QString& nombre) const { return m_usos.value(nombre); }

    // The most used entries, most used first (ties by name), taken until together they make up at
    // least PorcentajeRecientes % of all uses.
    QStringList Recientes() const;
    // The order to show a menu's items in, as positions of items: within each stretch between
    // separators the named items are placed recent first (most used first), then the rest in their
    // given order, in the places named items had; separators and unnamed items keep theirs.
    QList<qsizetype> OrdenMenu(const QList<TItemMenu>& items) const;

private:
    QHash<QString, int> m_usos;
    QString m_organizacion;
    QString m_aplicacion;
    QString m_clave;
    bool m_cargado = false;
    bool m_cambiado = false;
};
