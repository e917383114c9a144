// Geodesy on the WGS-84 ellipsoid and on a sphere, degree-minute-second
// normalisation, and Australian Map Grid (AMG66, AMG84, MGA94) conversion.
//
// Units: latitudes and longitudes in decimal degrees (north and east
// positive), azimuths and bearings in degrees clockwise from north,
// distances in kilometres, grid eastings and northings in metres.
// In every pair of azimuths, azimuth1 is the forward azimuth at the first
// point towards the second and azimuth2 the direction from the second point
// back to the first.
#pragma once

// Datum codes of Australian grid positions.
enum
{
    DatumAMG66 = 0, // Australian Geodetic Datum 1966
    DatumAMG84 = 1, // Australian Geodetic Datum 1984
    DatumMGA94 = 2  // Geocentric Datum of Australia 1994, taken as WGS-84
};

class CWorld
{
public:
    CWorld();
    virtual ~CWorld();

    // Sets the view point: latitude and longitude in degrees, distance r
    // from the earth's centre in metres.
    void SetViewPoint(double latitude, double longitude, double r);

    // Normalises degree, minute and second fields (made positive, re-split
    // when a fraction is given) and returns the signed decimal angle
    // (negative when positive is false).
    static double NormaliseDMS(double& degrees, double& minutes, double& seconds, bool positive);

    // Vincenty's inverse solution on WGS-84.
    static void VincentyInverse(double lat1, double lon1, double lat2, double lon2,
                                double& azimuth1, double& azimuth2, double& distanceKm);
    // Vincenty's direct solution on WGS-84; lon2 is folded into (-180, 180),
    // azimuth2 lies in (0, 360].
    static void VincentyDirect(double lat1, double lon1, double azimuth1, double distanceKm,
                               double& lat2, double& lon2, double& azimuth2);

    // Distance and bearings on a sphere of radius 6371 km (haversine).
    void GreatCircle(double lat1, double lon1, double lat2, double lon2,
                     double& bearing1, double& bearing2, double& distanceKm) const;
    // Destination on the same sphere; lon2 is not folded.
    void GreatCircleDestination(double lat1, double lon1, double bearing1, double distanceKm,
                                double& lat2, double& lon2, double& bearing2) const;

    // Redfearn's grid-to-geographic conversion of a southern-hemisphere grid
    // position; the result is on the grid's own datum.
    static void AMGToLatLon(int zone, double easting, double northing,
                            double& latitude, double& longitude, int datum);
    // Abridged Molodensky shift of an AGD66 or AGD84 position to WGS-84
    // (height 0); datum 2 is copied unchanged. The outputs may be the input
    // variables.
    static void DatumToWGS84(double latitude, double longitude,
                             double& latitudeOut, double& longitudeOut, int datum);

private:
    double m_viewPos[3] = {0, 0, 0};     // earth-centred position, m
    double m_viewEast[3] = {0, 0, 0};    // local frame: unit vectors
    double m_viewNorth[3] = {0, 0, 0};
    double m_viewUp[3] = {0, 0, 0};
    double m_horizonDistance = 0;        // m
    double m_earthAngularRadius = 0;     // degrees
    double m_viewRadius = 0;             // m
};
