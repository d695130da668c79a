#pragma once
// Sets of small codes and the range texts ("1,3,5-9") in which users and settings write them.
//
// ConjuntoBits<N> is a value type of N bits (members 0 .. N-1). Members outside that range are
// ignored on insertion and reported absent, so a code read from the database can be tested
// without a range check. Conjunto256 is the set of byte codes every subsystem shares (document
// kinds, states, movement kinds, company class letters); TConjunto2048 holds article categories.

#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <utility>

template <int N> class ConjuntoBits {
    static_assert(N > 0 && N % 64 == 0);
    static constexpr int kPalabras = N / 64;

public:
    // One member or an inclusive range, so sets can be written as {12, 13, {15, 20}}; the bounds
    // may come in either order.
    struct Rango {
        constexpr Rango(int miembro)
            : desde(miembro)
            , hasta(miembro)
        {
        }
        constexpr Rango(int primero, int ultimo)
            : desde(primero)
            , hasta(ultimo)
        {
        }
        int desde;
        int hasta;
    };

    static constexpr int kMiembros = N;

    constexpr ConjuntoBits() = default;
    constexpr ConjuntoBits(std::initializer_list<Rango> miembros)
    {
        for (const Rango& r : miembros)
            incluirRango(r.desde, r.hasta);
    }

    constexpr void vaciar() { m_bits = {}; }
    constexpr bool estaVacio() const
    {
        for (std::uint64_t p : m_bits) {
            if (p)
                return false;
        }
        return true;
    }

    constexpr void incluir(int miembro)
    {
        if (miembro >= 0 && miembro < N)
            m_bits[miembro / 64] |= std::uint64_t(1) << (miembro % 64);
    }
    constexpr void excluir(int miembro)
    {
        if (miembro >= 0 && miembro < N)
            m_bits[miembro / 64] &= ~(std::uint64_t(1) << (miembro % 64));
    }
    constexpr bool contiene(int miembro) const
    {
        return miembro >= 0 && miembro < N && (m_bits[miembro / 64] >> (miembro % 64) & 1);
    }

    // Bounds outside 0 .. N-1 are clipped: "2000-3000" in a 2048-member set adds 2000 to 2047.
    constexpr void incluirRango(int primero, int ultimo)
    {
        if (primero > ultimo)
            std::swap(primero, ultimo);
        if (ultimo < 0 || primero >= N)
            return;
        if (primero < 0)
            primero = 0;
        if (ultimo >= N)
            ultimo = N - 1;
        for (int p = primero / 64; p <= ultimo / 64; ++p) {
            const int bajo = p == primero / 64 ? primero % 64 : 0;
            const int alto = p == ultimo / 64 ? ultimo % 64 : 63;
            const std::uint64_t hastaAlto
                = alto == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (alto + 1)) - 1;
            m_bits[p] |= hastaAlto & ~((std::uint64_t(1) << bajo) - 1);
        }
    }

    constexpr int cantidad() const
    {
        int n = 0;
        for (std::uint64_t p : m_bits)
            n += std::popcount(p);
        return n;
    }

    // The lowest member not below desde, or -1 when there is none; for walking the members in
    // ascending order without testing every code.
    constexpr int siguiente(int desde) const
    {
        if (desde < 0)
            desde = 0;
        if (desde >= N)
            return -1;
        int p = desde / 64;
        std::uint64_t resto = m_bits[p] & (~std::uint64_t(0) << (desde % 64));
        while (true) {
            if (resto)
                return p * 64 + std::countr_zero(resto);
            if (++p == kPalabras)
                return -1;
            resto = m_bits[p];
        }
    }

    constexpr ConjuntoBits& operator+=(const ConjuntoBits& o)
    {
        for (int i = 0; i < kPalabras; ++i)
            m_bits[i] |= o.m_bits[i];
        return *this;
    }
    constexpr ConjuntoBits& operator*=(const ConjuntoBits& o)
    {
        for (int i = 0; i < kPalabras; ++i)
            m_bits[i] &= o.m_bits[i];
        return *this;
    }
    constexpr ConjuntoBits& operator-=(const ConjuntoBits& o)
    {
        for (int i = 0; i < kPalabras; ++i)
            m_bits[i] &= ~o.m_bits[i];
        return *this;
    }
    friend constexpr ConjuntoBits operator+(ConjuntoBits a, const ConjuntoBits& b) { return a += b; }
    friend constexpr ConjuntoBits operator*(ConjuntoBits a, const ConjuntoBits& b) { return a *= b; }
    friend constexpr ConjuntoBits operator-(ConjuntoBits a, const ConjuntoBits& b) { return a -= b; }

    friend constexpr bool operator==(const ConjuntoBits&, const ConjuntoBits&) = default;
    // Inclusion, not an order: a <= b when every member of a is in b.
    friend constexpr bool operator<=(const ConjuntoBits& a, const ConjuntoBits& b)
    {
        for (int i = 0; i < kPalabras; ++i) {
            if (a.m_bits[i] & ~b.m_bits[i])
                return false;
        }
        return true;
    }
    friend constexpr bool operator>=(const ConjuntoBits& a, const ConjuntoBits& b) { return b <= a; }

private:
    std::array<std::uint64_t, kPalabras> m_bits {};
};

using Conjunto256 = ConjuntoBits<256>;
using TConjunto2048 = ConjuntoBits<2048>;

// The byte-code sets of the other subsystems are all this one type, so they mix freely.
using SetOfTipoComprobante = Conjunto256;
using SetOfEstadoComprobante = Conjunto256;
using TSOBTiposArticulos = Conjunto256;
using TSOBTiposMovsCaja = Conjunto256;
// Company class letters: members are character codes, so {'*', 'C'} is written as it reads.
using SetOfClasesEmpresas = Conjunto256;

// A fixed list of integers; 0 marks an empty slot.
using TAEnteros = std::array<int, 255>;

template <int N> constexpr void ConjuntoVaciar(ConjuntoBits<N>& conjunto)
{
    conjunto.vaciar();
}
template <int N> constexpr void ConjuntoIncluir(int miembro, ConjuntoBits<N>& conjunto)
{
    conjunto.incluir(miembro);
}
template <int N> constexpr bool ConjuntoContiene(int miembro, const ConjuntoBits<N>& conjunto)
{
    return conjunto.contiene(miembro);
}
template <int N> constexpr void ConjuntoIncluirRango(int primero, int ultimo, ConjuntoBits<N>& conjunto)
{
    conjunto.incluirRango(primero, ultimo);
}
// True when every member of b is in a.
template <int N> constexpr bool ConjuntoIncluido(const ConjuntoBits<N>& a, const ConjuntoBits<N>& b)
{
    return b <= a;
}

// Empties the set and reads the range text into it: numbers and ranges joined by "," ("1,3,5-9",
// bounds in either order, blanks ignored; numbers of 2048 and above are read but not added).
// False when the text is not a valid range text; the members read before the fault stay.
bool ConjuntoDesdeTexto(const QString& texto, TConjunto2048& conjunto);
// The members the range text names, ascending and joined by "," ("1,3,5-9" gives
// "1,3,5,6,7,8,9"), also those read before a fault; empty when there are none.
QString ExpandirRangos(const QString& texto);

// Reads the range text into a new set and copies it to the caller only when the whole text is
// valid; a range whose first bound is above the second adds nothing, and numbers above 255 are
// read but not added.
bool ConjuntoBytesDesdeTexto(const QString& texto, Conjunto256& conjunto);
// The members 1 to 255 ascending, joined by "," (for an SQL IN list); empty for an empty set.
QString ConjuntoBytesATexto(const Conjunto256& conjunto);
// The members 1 to 255 as a range text ("1,3,5-9"), which ConjuntoBytesDesdeTexto reads back.
// An SQL IN list needs ConjuntoBytesATexto instead.
QString ConjuntoARangos(const Conjunto256& conjunto);
// The members 1 to 255 as quoted one-character SQL texts joined by ","; 'A','B'.
QString ConjuntoCharsASql(const Conjunto256& conjunto);
// The letters A-Z and a-z of the text; every other character is ignored.
Conjunto256 ConjuntoCharsDesdeTexto(const QString& texto);

// These consider only the members 1 to 255; member 0 never counts.
bool ConjuntoEsUnico(const Conjunto256& conjunto);
quint8 ConjuntoPrimero(const Conjunto256& conjunto);
quint8 ConjuntoPrimeroODefecto(const Conjunto256& conjunto, quint8 defecto);
int ConjuntoCantidad(const Conjunto256& conjunto);

// The non-zero entries in array order joined by ",".
QString EnterosATexto(const TAEnteros& enteros);
// Clears the list and stores the numbers of a comma list from the first slot on (at most 255;
// characters other than digits and "," are skipped). Throws std::invalid_argument for an empty
// piece ("1,,2") or a number that does not fit an int.
void TextoAEnteros(const QString& texto, TAEnteros& enteros);

// ultimo - primero when ultimo is greater, else 0.
int CantidadEntre(int primero, int ultimo);
