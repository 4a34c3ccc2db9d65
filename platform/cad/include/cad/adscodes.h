// Result and type codes of the host's list interface (RTxxx, RSxxx) and the basic ADS value types:
// ads_real, ads_point, ads_name (two longs that the host maps back to an object), ads_matrix.
#pragma once

typedef double ads_real;
typedef ads_real ads_point[3];
typedef long ads_name[2];
typedef ads_real ads_matrix[4][4];
typedef ads_real* ads_pointp;
typedef long* ads_namep;

enum { X = 0, Y = 1, Z = 2, T = 3 };

// Type codes of values in result buffers (restype) and of function results.
enum {
  RTNONE = 5000,      // no result / end of a list built with acutBuildList
  RTREAL = 5001,
  RTPOINT = 5002,     // 2D point
  RTSHORT = 5003,
  RTANG = 5004,
  RTSTR = 5005,
  RTENAME = 5006,
  RTPICKS = 5007,
  RTORINT = 5008,
  RT3DPOINT = 5009,
  RTLONG = 5010,
  RTVOID = 5014,
  RTLB = 5016,        // list begin
  RTLE = 5017,        // list end
  RTDOTE = 5018,      // dotted pair
  RTNIL = 5019,
  RTDXF0 = 5020,      // stands for DXF group 0 in acutBuildList
  RTT = 5021,
  RTRESBUF = 5023,
};

// Status codes answered by host functions.
enum {
  RTNORM = 5100,
  RTERROR = -5001,
  RTCAN = -5002,
  RTREJ = -5003,
  RTFAIL = -5004,
  RTKWORD = -5005,
  RTINPUTTRUNCATED = -5008,
};

// Answers of an external AutoLISP function handler.
enum { RSRSLT = 1, RSERR = 3 };
